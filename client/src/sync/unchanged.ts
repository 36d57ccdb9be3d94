// A full sync that brings nothing new changes nothing: where a fetched record equals the one the
// page holds, the page keeps its own, and a list made only of kept records in the same order is
// the list it had. Nothing is then written to storage or drawn again, which is most of what a sync
// every 30 s would otherwise cost.

// Equal JSON values, compared in place: an image's data URL of a megabyte or two is compared, not
// copied into a serialised text of the whole record.
function sameValue(held: unknown, fetched: unknown): boolean {
  if (held === fetched) return true;
  if (typeof held !== 'object' || typeof fetched !== 'object' || !held || !fetched) return false;
  if (Array.isArray(held) !== Array.isArray(fetched)) return false;
  const heldKeys = Object.keys(held);
  if (heldKeys.length !== Object.keys(fetched).length) return false;
  const a = held as Record<string, unknown>;
  const b = fetched as Record<string, unknown>;
  return heldKeys.every(
    (key) => Object.prototype.hasOwnProperty.call(b, key) && sameValue(a[key], b[key]),
  );
}

// `next` with each element that equals the element of `previous` with its id replaced by that
// one; `previous` itself when that leaves every element in place.
export function keepUnchanged<T extends { id: string }>(
  previous: readonly T[],
  next: readonly T[],
): readonly T[] {
  const held = new Map(previous.map((record) => [record.id, record]));
  const kept = next.map((record) => {
    const own = held.get(record.id);
    return own !== undefined && sameValue(own, record) ? own : record;
  });
  const unchanged =
    kept.length === previous.length && kept.every((record, at) => record === previous[at]);
  return unchanged ? previous : kept;
}
