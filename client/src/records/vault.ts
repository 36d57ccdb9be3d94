// The vault key information the service keeps for an account (snake_case, as it sends it).

export interface VaultKeyInfo {
  vault_e2ee_enabled: boolean;
  vault_kdf_salt: string | null;
  vault_kdf_iterations: number;
  vault_wrapped_key: string | null;
}
