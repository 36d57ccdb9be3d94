// The collection menu in the title bar: which collection new copies are filed into and the picker
// shows. It closes on a press outside it and on Escape.
import { Check, ChevronDown, Folder } from 'lucide-preact';
import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import type { ComponentChildren } from 'preact';
import type { Collection } from '../records';
import { Tip } from './Tip';

const DEFAULT_DOT = '#2563eb';

export interface CollectionMenuProps {
  collections: readonly Collection[];
  activeCollectionId: string | null;
  choose(id: string | null): void;
}

function Dot({ color }: { color: string | undefined }) {
  // Only a colour is accepted here: a service-given value cannot load anything.
  return <span class="fw-dd-dot" style={{ backgroundColor: color || DEFAULT_DOT }} />;
}

export function CollectionMenu({ collections, activeCollectionId, choose }: CollectionMenuProps) {
  const [open, setOpen] = useState(false);
  const wrap = useRef<HTMLDivElement>(null);
  // An id that matches no loaded collection still filters the picker; the trigger reads "All Clips".
  const active = collections.find((collection) => collection.id === activeCollectionId) ?? null;

  useLayoutEffect(() => {
    if (!open) return undefined;
    // Capturing, on the window: this Escape closes the menu and goes no further (the picker's own
    // Escape would hide the window).
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopImmediatePropagation();
      setOpen(false);
    };
    const onPress = (event: MouseEvent) => {
      if (!wrap.current?.contains(event.target as Node)) setOpen(false);
    };
    window.addEventListener('keydown', onKey, true);
    document.addEventListener('mousedown', onPress, true);
    return () => {
      window.removeEventListener('keydown', onKey, true);
      document.removeEventListener('mousedown', onPress, true);
    };
  }, [open]);

  const pick = (id: string | null) => {
    choose(id);
    setOpen(false);
  };

  return (
    <div class="fw-dd-wrap" ref={wrap}>
      <Tip text="Auto-save newly copied clips into this collection" hidden={open}>
        <button
          type="button"
          class={active ? 'fw-dd-trigger has-active' : 'fw-dd-trigger'}
          aria-haspopup="menu"
          aria-expanded={open}
          onClick={() => setOpen((was) => !was)}
        >
          {active ? <Dot color={active.color} /> : <Folder size={14} aria-hidden="true" />}
          <span class="fw-dd-label">{active ? active.name : 'All Clips'}</span>
          <ChevronDown
            size={14}
            class={open ? 'fw-dd-chev open' : 'fw-dd-chev'}
            aria-hidden="true"
          />
        </button>
      </Tip>
      {open && (
        <div class="fw-dd-menu" role="menu">
          <div class="fw-dd-header">Save & Filter Collection</div>
          <MenuItem active={active === null} onChoose={() => pick(null)} name="All Clips">
            <Folder size={14} aria-hidden="true" />
          </MenuItem>
          {collections.map((collection) => (
            <MenuItem
              key={collection.id}
              active={active?.id === collection.id}
              onChoose={() => pick(collection.id)}
              name={collection.name}
            >
              <Dot color={collection.color} />
            </MenuItem>
          ))}
        </div>
      )}
    </div>
  );
}

interface MenuItemProps {
  active: boolean;
  name: string;
  onChoose(): void;
  children: ComponentChildren;
}

function MenuItem({ active, name, onChoose, children }: MenuItemProps) {
  return (
    <button
      type="button"
      role="menuitem"
      class={active ? 'fw-dd-item active' : 'fw-dd-item'}
      onClick={onChoose}
    >
      {children}
      <span class="fw-dd-item-name">{name}</span>
      {active && <Check size={14} class="fw-dd-check" aria-hidden="true" />}
    </button>
  );
}
