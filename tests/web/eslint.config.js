// ESLint for the page's JavaScript (web/page) and its tests (tests/web).
// It lives here, beside node_modules, so that its imports resolve; tools/lint
// runs it from the repository's root with --config, which makes the paths
// below relative to the root.
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  // The page's modules run in the browser's window.
  {
    files: ['web/page/**/*.js'],
    ignores: ['web/page/sw.js'],
    languageOptions: { globals: globals.browser },
  },
  // The service worker is a classic script, with no window nor document.
  {
    files: ['web/page/sw.js'],
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
  },
  // The tests run under node, and the functions they hand to page.evaluate()
  // run in the page: both sets of names are theirs.
  {
    files: ['tests/web/**/*.js'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
