// Figures for benchmarks: medians and percentiles, and the memory and CPU of a process tree.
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

// Sum of the named smaps_rollup fields over the process and all its descendants, in MiB.
function treeRollupMiB(pid: number, fields: string[]): number {
  let kib = 0;
  for (const member of processTree(pid)) {
    try {
      const rollup = readFileSync(`/proc/${member}/smaps_rollup`, 'utf8');
      for (const field of fields) {
        kib += Number(new RegExp(`^${field}:\\s+(\\d+)`, 'm').exec(rollup)?.[1] ?? 0);
      }
    } catch {
      // gone
    }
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

// The anonymous part of the PSS (heaps, not the shared libraries that other programs on the
// machine map too, which make the total move with them).
export function anonPssMiB(pid: number): number {
  return treeRollupMiB(pid, ['Pss_Anon']);
}

// What every thread of a process tree has used so far, by "pid/tid": nanoseconds on a CPU
// (schedstat, exact where stat's clock ticks are 10 ms) and context switches, both kinds.
export type TreeUsage = Map<string, { name: string; cpuNs: number; switches: number }>;

export function treeUsage(pid: number): TreeUsage {
  const usage: TreeUsage = new Map();
  for (const member of processTree(pid)) {
    let tasks: string[] = [];
    try {
      tasks = readdirSync(`/proc/${member}/task`);
    } catch {
      continue; // gone
    }
    for (const tid of tasks) {
      try {
        const dir = `/proc/${member}/task/${tid}`;
        const cpuNs = Number(readFileSync(`${dir}/schedstat`, 'utf8').split(' ')[0]);
        const status = readFileSync(`${dir}/status`, 'utf8');
        const count = (name: string) =>
          Number(new RegExp(`^${name}:\\s+(\\d+)`, 'm').exec(status)?.[1] ?? 0);
        const switches = count('voluntary_ctxt_switches') + count('nonvoluntary_ctxt_switches');
        const name = readFileSync(`${dir}/comm`, 'utf8').trim();
        usage.set(`${member}/${tid}`, { name, cpuNs, switches });
      } catch {
        // the thread ended meanwhile
      }
    }
  }
  return usage;
}

// CPU in percent of one core and context switches per second between two samples of the same
// tree over `seconds`. Threads that started in between count whole; threads that ended in
// between are missing from the end sample and count nothing.
export function usageBetween(
  before: TreeUsage,
  after: TreeUsage,
  seconds: number,
): { cpuPercent: number; switchesPerSecond: number; threads: number; busiest: string[] } {
  let cpuNs = 0;
  let switches = 0;
  const threads: { name: string; cpuNs: number; switches: number }[] = [];
  for (const [key, end] of after) {
    const start = before.get(key);
    const thread = {
      name: `${key} ${end.name}`,
      cpuNs: end.cpuNs - (start?.cpuNs ?? 0),
      switches: end.switches - (start?.switches ?? 0),
    };
    cpuNs += thread.cpuNs;
    switches += thread.switches;
    threads.push(thread);
  }
  threads.sort((a, b) => b.cpuNs - a.cpuNs);
  return {
    cpuPercent: (100 * cpuNs) / (seconds * 1e9),
    switchesPerSecond: switches / seconds,
    threads: after.size,
    // The five threads that used the most, with their share and switches per second.
    busiest: threads
      .slice(0, 5)
      .map(
        (t) =>
          `${t.name} ${((100 * t.cpuNs) / (seconds * 1e9)).toFixed(3)} % ${(t.switches / seconds).toFixed(1)}/s`,
      ),
  };
}

// The value at percentile `p` (nearest rank) of values sorted ascending.
export function percentile(sorted: number[], p: number): number {
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)]!;
}
