// The product mark: two overlapping rounded rectangles with a white chevron.

export function Logo() {
  return (
    <svg class="fw-logo" width="24" height="24" viewBox="0 0 24 24" aria-hidden="true">
      <rect x="7.5" y="1.5" width="15" height="15" rx="4" fill="#1E40AF" />
      <rect x="1.5" y="7.5" width="15" height="15" rx="4" fill="#2563EB" />
      <path
        d="M7 11l4 4-4 4"
        fill="none"
        stroke="#ffffff"
        stroke-width="2.2"
        stroke-linecap="round"
        stroke-linejoin="round"
      />
    </svg>
  );
}
