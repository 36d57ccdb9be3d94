// Figures for benchmarks: medians and percentiles, and the memory of a process tree.
import { readFileSync, readdirSync } from 'node:fs';

export function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid]! : (sorted[mid - 1]! + sorted[mid]!) / 2;
}

// Sum of the named smaps_rollup fields over the process and all its descendants, in MiB.
function treeRollupMiB(pid: number, fields: string[]): number {
  const children = new Map<number, number[]>();
  for (const entry of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      children.set(parent, [...(children.get(parent) ?? []), Number(entry)]);
    } catch {
      // the process ended meanwhile
    }
  }
  let kib = 0;
  const pending = [pid];
  for (let current = pending.pop(); current !== undefined; current = pending.pop()) {
    try {
      const rollup = readFileSync(`/proc/${current}/smaps_rollup`, 'utf8');
      for (const field of fields) {
        kib += Number(new RegExp(`^${field}:\\s+(\\d+)`, 'm').exec(rollup)?.[1] ?? 0);
      }
    } catch {
      // gone
    }
    pending.push(...(children.get(current) ?? []));
  }
  return kib / 1024;
}

// Sum of Pss over the process and all its descendants, in MiB.
export function totalPssMiB(pid: number): number {
  return treeRollupMiB(pid, ['Pss']);
}

// The memory the process tree holds for itself alone (private clean and dirty pages), in MiB: unlike
// PSS it does not change with how many other processes share the same libraries.
export function totalPrivateMiB(pid: number): number {
  return treeRollupMiB(pid, ['Private_Clean', 'Private_Dirty']);
}

// The value at percentile `p` (nearest rank) of values sorted ascending.
export function percentile(sorted: number[], p: number): number {
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)]!;
}
