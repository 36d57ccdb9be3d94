// The bar of one-click transforms for the selected text clip.
import type { TextTransform } from '@ferrowyn/analysis';

export interface TransformBarProps {
  transforms: readonly TextTransform[];
  onTransform(transform: TextTransform): void;
}

export function TransformBar({ transforms, onTransform }: TransformBarProps) {
  if (transforms.length === 0) return null;
  return (
    <div class="transform-bar">
      <span class="fw-transform-label">Transform:</span>
      {transforms.map((transform) => (
        <button
          key={transform.id}
          type="button"
          class="transform-pill"
          onClick={() => onTransform(transform)}
        >
          {transform.label}
        </button>
      ))}
    </div>
  );
}
