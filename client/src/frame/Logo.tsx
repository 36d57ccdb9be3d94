// The product mark: two overlapping rounded rectangles with a white chevron.

export function Logo() {
  return (
    <svg class="fw-logo" width="24" height="24" viewBox="0 0 24 24" aria-hidden="true">
      <rect x="5" y="1.5" width="17" height="17" rx="4.5" fill="#1E40AF" />
      <rect x="2" y="5.5" width="17" height="17" rx="4.5" fill="#2563EB" />
      <path
        d="M8.5 10l4 4-4 4"
        fill="none"
        stroke="#ffffff"
        stroke-width="2.2"
        stroke-linecap="round"
        stroke-linejoin="round"
      />
    </svg>
  );
}
