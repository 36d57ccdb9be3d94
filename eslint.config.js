// Lint rules for every TypeScript workspace; analysis/ is held to pure code.
import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import globals from 'globals';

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
          patterns: [
            {
              group: ['**/client/**', '@ferrowyn/client*'],
              message: 'analysis must not import the client',
            },
            { group: ['node:*', 'fs', 'http', 'https', 'net'], message: 'analysis is pure code' },
          ],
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
);
