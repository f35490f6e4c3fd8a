// A teacher's set travels in the game's address: "#serie=", then the set's
// text compressed with raw DEFLATE and written in base64url without padding.
// A fragment never leaves the browser: nothing goes to a server, and the
// link is the whole set.
const key = '#serie=';

// The set's text (UTF-8 bytes) in an address's fragment, or null when it
// holds none. Throws when the link cannot be read, or when its text inflates
// past maxBytes: inflating stops there, whatever the link would make.
export async function readLink(hash, maxBytes) {
  if (!hash.startsWith(key)) return null;
  const packed = hash.slice(key.length);
  if (!/^[\w-]*$/.test(packed)) throw new Error('not base64url');
  const bytes = Uint8Array.from(atob(packed.replaceAll('-', '+').replaceAll('_', '/')),
    (c) => c.charCodeAt(0));
  const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'))
    .getReader();
  const text = new Uint8Array(maxBytes);
  let length = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) return text.slice(0, length);
    if (length + value.length > maxBytes) {
      reader.cancel().catch(() => {});
      throw new RangeError('the set is too large');
    }
    text.set(value, length);
    length += value.length;
  }
}

// The link that plays the set of this text on the game's page at `game`.
export async function makeLink(game, text) {
  const packed = new Uint8Array(await new Response(new Blob([text]).stream()
    .pipeThrough(new CompressionStream('deflate-raw'))).arrayBuffer());
  const base64 = btoa(Array.from(packed, (b) => String.fromCharCode(b)).join(''));
  return `${game}${key}${base64.replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '')}`;
}
