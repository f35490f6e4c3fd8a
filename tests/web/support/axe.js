// axe-core (pinned in package.json) run inside the page: what it finds on the
// screen the page shows now, each finding with the elements it names.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// The violations axe finds in the page as it is, as
// { id, impact, nodes: [{ target, colours }] }; `rules` turns rules on or off
// ({ 'color-contrast-enhanced': { enabled: true } }). The source goes in through
// the DevTools protocol, which the page's security policy does not stop.
export async function axeViolations(page, rules = {}) {
  if (!await page.evaluate(() => typeof window.axe === 'object')) await page.evaluate(axeSource);
  return page.evaluate(async (r) => {
    const results = await window.axe.run(document, { rules: r, resultTypes: ['violations'] });
    return results.violations.map((v) => ({
      id: v.id,
      impact: v.impact,
      nodes: v.nodes.map((n) => {
        const data = n.any.concat(n.all, n.none).find((c) => c.data?.fgColor)?.data;
        return {
          target: n.target.join(' '),
          colours: data ? `${data.fgColor} on ${data.bgColor} (${data.contrastRatio}:1)` : undefined,
          summary: n.failureSummary,
        };
      }),
    }));
  }, rules);
}
