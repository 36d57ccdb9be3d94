// The clip records the web service stores and this device keeps (snake_case, as the service sends them).

export interface ClipMetadata {
  // Image data as the web service carries it; on this device only until the host stores it.
  imageBase64?: string;
  thumbnailBase64?: string;
  // The fingerprint under which the host's store keeps the clip's image; never uploaded.
  imageFingerprint?: string;
  width?: number;
  height?: number;
  mimeType?: string;
  href?: string;
  sourceUrl?: string;
  codeLanguage?: string;
  componentHtml?: string;
  componentCss?: string;
  componentFonts?: string[];
  secretKind?: string;
  // Set in the stored list on a text too long to sync whose content is kept in IndexedDB; the
  // list's record then holds only its beginning.
  textElsewhere?: boolean;
  [key: string]: unknown;
}

// A clip as the service stores it; a clip known only here has the same shape and an id "local_…".
export interface Clip {
  id: string;
  user_id: string;
  content: string;
  content_hash: string;
  clip_type: string;
  source_domain: string | null;
  is_pinned: boolean;
  is_secret: boolean;
  secret_label: string | null;
  encryption_version?: string;
  use_count: number;
  collection_id: string | null;
  tags: string[];
  shortcut?: string;
  note?: string;
  metadata: ClipMetadata | null;
  created_at: string;
  last_copied_at: string;
  deleted_at?: string | null;
}

export interface Collection {
  id: string;
  name: string;
  color?: string;
}

// One element of a sync upload; the member order here is the order on the wire.
export interface ClipUploadItem {
  content: string;
  content_hash: string;
  source_domain: string | null;
  copied_at: string;
  clip_type: string;
  metadata: ClipMetadata | null;
  collection_id: string | null;
  tags: string[];
}
