// Lint rules for every TypeScript workspace; analysis/ is held to pure code.
import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import globals from 'globals';

// Another client folder is reached through its index.ts; the analysis library through its entry.
const intoAnotherFolder = (allowed = '') => ({
  regex: `^(?:\\.\\./)+${allowed}[\\w-]+/(?!index(?:\\.tsx?)?$)`,
  message: 'import another folder of the page through its index.ts',
});
const analysisEntryOnly = {
  group: ['**/analysis/**', '@ferrowyn/analysis/*'],
  message: "import the analysis library as '@ferrowyn/analysis'",
};

const noTestSupport = [
  {
    group: [
      '**/test-support',
      '**/test-support/**',
      '**/*.fixture',
      '**/*.fixture.ts',
      '**/*.test-support',
      '**/*.test-support.ts',
    ],
    message: 'shipped code never imports test support or fixtures',
  },
];

const pureAnalysis = [
  { group: ['**/client/**', '@ferrowyn/client*'], message: 'analysis must not import the client' },
  { group: ['node:*', 'fs', 'http', 'https', 'net'], message: 'analysis is pure code' },
];

export default tseslint.config(
  { ignores: ['**/node_modules/**', 'build/**', 'client/dist/**'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ['**/*.{ts,tsx}'],
    rules: {
      '@typescript-eslint/no-explicit-any': 'error',
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_' }],
    },
  },
  {
    files: ['client/**/*.{ts,tsx}'],
    languageOptions: { globals: { ...globals.browser } },
  },
  {
    // The page's folders meet only at each other's index.ts, and reach the analysis library only
    // through its package entry; shipped code never reaches into test support.
    files: ['client/src/**/*.{ts,tsx}'],
    ignores: ['client/src/**/*.test.{ts,tsx}', 'client/src/test-support/**', '**/*.fixture.ts'],
    rules: {
      'no-restricted-imports': [
        'error',
        { patterns: [intoAnotherFolder(), analysisEntryOnly, ...noTestSupport] },
      ],
    },
  },
  {
    // Tests may load single test-support modules (a browser, a service process) that the index leaves out.
    files: ['client/src/**/*.test.{ts,tsx}', 'client/src/test-support/**', '**/*.fixture.ts'],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [intoAnotherFolder('(?!test-support/|service/tests-js/)'), analysisEntryOnly],
        },
      ],
    },
  },
  {
    // Clip content, snippet markup and CSS are shown as text, never parsed as HTML.
    files: ['client/src/**/*.{ts,tsx}'],
    rules: {
      'no-restricted-syntax': [
        'error',
        {
          selector: 'MemberExpression[property.name=/^(innerHTML|outerHTML)$/]',
          message: 'show text with text nodes, never as HTML',
        },
        {
          selector: "JSXAttribute[name.name='dangerouslySetInnerHTML']",
          message: 'show text with text nodes, never as HTML',
        },
        {
          selector:
            "CallExpression[callee.property.name=/^(insertAdjacentHTML|write|writeln)$/][callee.object.name='document']",
          message: 'show text with text nodes, never as HTML',
        },
      ],
    },
  },
  {
    // Injected into the host's page next to Qt's qwebchannel.js.
    files: ['host/resources/**/*.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, qt: 'readonly', QWebChannel: 'readonly' },
    },
  },
  {
    files: [
      'e2e/**/*.ts',
      'service/**/*.ts',
      'tools/**/*.{js,ts}',
      'bench/**/*.{js,mjs,ts}',
      'packaging/**/*.ts',
      '*.js',
    ],
    languageOptions: { globals: { ...globals.node } },
  },
  {
    // The analysis library is pure: no DOM, no network, nothing from the client.
    files: ['analysis/src/**/*.ts'],
    languageOptions: { globals: {} },
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: pureAnalysis,
        },
      ],
      'no-restricted-globals': [
        'error',
        'window',
        'document',
        'fetch',
        'XMLHttpRequest',
        'WebSocket',
        'localStorage',
        'navigator',
      ],
    },
  },
  {
    files: ['analysis/src/**/*.ts'],
    ignores: ['analysis/src/**/*.test.ts', '**/*.fixture.ts', '**/*.test-support.ts'],
    rules: {
      'no-restricted-imports': ['error', { patterns: [...pureAnalysis, ...noTestSupport] }],
    },
  },
);
