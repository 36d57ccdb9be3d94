// Figures for benchmarks: medians and percentiles, and the memory of a process tree.
import { readFileSync, readdirSync } from 'node:fs';

export function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid]! : (sorted[mid - 1]! + sorted[mid]!) / 2;
}

// The process and all its descendants, the process first.
export function processTree(pid: number): number[] {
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
  const tree: number[] = [];
  const pending = [pid];
  for (let current = pending.pop(); current !== undefined; current = pending.pop()) {
    tree.push(current);
    pending.push(...(children.get(current) ?? []));
  }
  return tree;
}

// Sum of one smaps_rollup field over the process tree, in MiB.
function treeSumMiB(pid: number, field: string): number {
  let kib = 0;
  for (const current of processTree(pid)) {
    try {
      const rollup = readFileSync(`/proc/${current}/smaps_rollup`, 'utf8');
      kib += Number(new RegExp(`^${field}:\\s+(\\d+)`, 'm').exec(rollup)?.[1] ?? 0);
    } catch {
      // gone
    }
  }
  return kib / 1024;
}

// Sum of Pss over the process and all its descendants, in MiB.
export function totalPssMiB(pid: number): number {
  return treeSumMiB(pid, 'Pss');
}

// The anonymous part of it (heaps, not the shared libraries that other programs on the machine
// map too, which make the total move with them).
export function anonPssMiB(pid: number): number {
  return treeSumMiB(pid, 'Pss_Anon');
}

// The value at percentile `p` (nearest rank) of values sorted ascending.
export function percentile(sorted: number[], p: number): number {
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)]!;
}
