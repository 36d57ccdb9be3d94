// The page's composition root: building the areas and starting them.
export { createApp, type App, type AppDeps } from './createApp';
export { startApp } from './startApp';
export { AppRoot } from './AppRoot';
