// What the page's server sends, counted on the wire: a proxy in front of it
// that passes every connection through untouched and counts the bytes that
// come back from the server, headers and bodies as sent (compressed or not),
// whoever asked for them, the page or its service worker.
import net from 'node:net';

// web/serve answers one request per connection (HTTP/1.0), so that each
// connection's bytes are one response's; a connection that carried more than
// one request names them all.
export async function countingProxy(serverUrl) {
  const server = new URL(serverUrl);
  const connections = [];
  const open = new Set();
  let lastActivity = Date.now();
  const sockets = new Set();
  const proxy = net.createServer((client) => {
    const upstream = net.connect(Number(server.port), server.hostname);
    for (const socket of [client, upstream]) {
      sockets.add(socket);
      socket.on('close', () => sockets.delete(socket));
    }
    const connection = { requests: [], bytes: 0 };
    connections.push(connection);
    open.add(connection);
    let asked = '';
    client.on('data', (chunk) => {
      lastActivity = Date.now();
      asked += chunk.toString('latin1');
      // Each request's line and the headers that say who asked.
      let end;
      while ((end = asked.indexOf('\r\n\r\n')) >= 0) {
        const [line, ...headers] = asked.slice(0, end).split('\r\n');
        const header = (name) => headers.find((h) => h.toLowerCase().startsWith(`${name}:`))
          ?.slice(name.length + 1).trim() ?? '';
        const [method, target] = line.split(' ');
        connection.requests.push({ method, path: target, referer: header('referer'),
          destination: header('sec-fetch-dest') });
        asked = asked.slice(end + 4);
      }
      upstream.write(chunk);
    });
    upstream.on('data', (chunk) => {
      lastActivity = Date.now();
      connection.bytes += chunk.length;
      if (connection.status === undefined) connection.status = Number(chunk.toString('latin1', 9, 12));
      client.write(chunk);
    });
    const done = () => {
      open.delete(connection);
      client.destroy();
      upstream.destroy();
    };
    for (const socket of [client, upstream]) {
      socket.on('end', done);
      socket.on('error', done);
      socket.on('close', done);
    }
  });
  await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${proxy.address().port}${server.pathname}`;
  return {
    url,
    // Each response sent so far: the request (method, path, referer, the
    // fetch's destination), its status and its bytes.
    responses: () => connections.filter((c) => c.requests.length > 0)
      .map((c) => ({ ...c.requests[0], also: c.requests.slice(1).map((r) => r.path),
        status: c.status, bytes: c.bytes })),
    // Settles once no connection has been open or busy for `quiet` ms.
    idle: (quiet = 500, timeout = 30000) => new Promise((resolve, reject) => {
      const start = Date.now();
      const check = () => {
        // A connection the browser opened ahead and never used does not count.
        const busy = [...open].some((c) => c.requests.length > 0);
        if (!busy && Date.now() - lastActivity >= quiet) resolve();
        else if (Date.now() - start > timeout) reject(new Error('the server never went quiet'));
        else setTimeout(check, 50);
      };
      check();
    }),
    // Ends every connection still open, those the browser keeps for later too.
    close: () => new Promise((resolve) => {
      proxy.close(resolve);
      for (const socket of sockets) socket.destroy();
    }),
  };
}
