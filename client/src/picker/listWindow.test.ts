// Row placement of the virtual list: offsets with taller component rows, the rows a viewport
// builds, and the scroll that brings a row in at the nearest edge.
import { expect, test } from 'vitest';
import { clip } from './clips.fixture';
import { layoutRows, scrollToShow, visibleRows } from './listWindow';

const metrics = { row: 50, snipRow: 80, gap: 10 };
// Rows at 0, 60, 150 (after the component row), 210, …, each 60 apart after that.
const clips = Array.from({ length: 20 }, (_, i) =>
  clip(`c${i}`, { clip_type: i === 1 ? 'component' : 'text' }),
);
const layout = layoutRows(clips, metrics);

test('rows sit after the ones above them and the list is as tall as all of them', () => {
  expect([...layout.tops.slice(0, 4)]).toEqual([0, 60, 150, 210]);
  expect(layout.tops[20]).toBe(150 + 18 * 60 - 10);
  expect(layoutRows([], metrics).tops[0]).toBe(0);
});

test.each<[string, number, number, number, { start: number; end: number }]>([
  ['the top of the list', 0, 100, 0, { start: 0, end: 2 }],
  ['with overscan', 0, 100, 3, { start: 0, end: 5 }],
  ['a row cut by the top edge is built', 70, 100, 0, { start: 1, end: 3 }],
  ['in the gap below a row', 55, 100, 0, { start: 1, end: 3 }],
  ['the end never passes the last row', 5000, 300, 2, { start: 18, end: 20 }],
])('%s', (_name, scrollTop, viewport, overscan, expected) => {
  expect(visibleRows(layout, scrollTop, viewport, overscan)).toEqual(expected);
});

test.each<[string, number, number, number, number]>([
  ['a row in view stays where it is', 2, 100, 200, 100],
  ['a row above comes in at the top', 1, 200, 200, 60],
  ['a row below comes in at the bottom', 5, 0, 200, 330 + 50 - 200],
  ['a row taller than the view shows its top', 1, 0, 60, 60],
  ['no such row', 25, 40, 200, 40],
])('%s', (_name, index, scrollTop, viewport, expected) => {
  expect(scrollToShow(layout, index, scrollTop, viewport)).toBe(expected);
});
