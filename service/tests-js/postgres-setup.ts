// Vitest global set-up of the PostgreSQL project: one cluster for the whole run, removed after
// it, also when tests fail.
import { startCluster, stopCluster } from './postgres';

export default function setup(): () => void {
  const cluster = startCluster();
  process.env.FW_TEST_POSTGRES = cluster.info;
  return () => stopCluster(cluster);
}
