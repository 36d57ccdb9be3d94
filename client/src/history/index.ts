// The history controls: export to a file, import from one, and clear, with their settings card.
export {
  createHistory,
  type HistoryArea,
  type HistoryDeps,
  type HistoryState,
} from './createHistory';
export { clearTargets } from './clear';
export { HistoryCard } from './HistoryCard';
