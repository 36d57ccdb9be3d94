// Signs in with email and password, then hands the waiting desktop app a one-time code bound to
// the app's challenge. The app redeems it with the verifier only it holds, so the tokens never
// travel through the loopback port and a code caught there is useless.
/* global window, document, fetch, URLSearchParams */
(() => {
  const params = new URLSearchParams(window.location.search);
  const port = Number(params.get('port'));
  const state = params.get('state') || '';
  const provider = params.get('provider') || '';
  const challenge = params.get('code_challenge') || '';
  const form = document.getElementById('fw-form');
  const status = document.getElementById('fw-status');
  const note = document.getElementById('fw-provider');
  const submit = document.getElementById('fw-submit');
  let mode = 'signin';

  const show = (text, kind) => {
    status.textContent = text;
    status.className = 'fw-status fw-' + kind;
  };

  if (provider) {
    note.textContent =
      'This service stands in for ' +
      provider +
      ' sign-in: use your Ferrowyn email and password instead.';
  }
  // A link without the app's challenge comes from elsewhere (or from an app too old to redeem a
  // code): no session is handed over on it.
  const validLink =
    Number.isInteger(port) &&
    port >= 1 &&
    port <= 65535 &&
    state.trim().length >= 16 &&
    /^[A-Za-z0-9_-]{43}$/.test(challenge);
  if (!validLink) {
    show('This sign-in link is incomplete. Start again from Ferrowyn Desktop.', 'error');
    submit.disabled = true;
    return;
  }

  for (const button of document.querySelectorAll('[data-mode]')) {
    button.addEventListener('click', () => {
      mode = button.getAttribute('data-mode');
      for (const other of document.querySelectorAll('[data-mode]')) {
        other.classList.toggle('fw-active', other === button);
      }
      submit.textContent = mode === 'signup' ? 'Create account' : 'Sign in';
    });
  }

  const readJson = async (response) => {
    try {
      return await response.json();
    } catch {
      return {};
    }
  };

  form.addEventListener('submit', async (event) => {
    event.preventDefault();
    submit.disabled = true;
    show('Signing in…', 'info');
    try {
      const answer = await fetch('/api/extension/auth', {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({
          mode,
          email: form.elements.email.value.trim(),
          password: form.elements.password.value,
        }),
      });
      const session = await readJson(answer);
      if (!answer.ok || typeof session.access_token !== 'string') {
        show(session.error || session.message || 'Sign-in failed (HTTP ' + answer.status + ')', 'error');
        return;
      }
      const minted = await fetch('/api/desktop/code', {
        method: 'POST',
        headers: {
          'Content-Type': 'application/json',
          Authorization: 'Bearer ' + session.access_token,
        },
        body: JSON.stringify({ code_challenge: challenge, code_challenge_method: 'S256' }),
      });
      const grant = await readJson(minted);
      if (!minted.ok || typeof grant.code !== 'string') {
        show(grant.error || 'Sign-in failed (HTTP ' + minted.status + ')', 'error');
        return;
      }
      const payload = { state, code: grant.code, serverUrl: window.location.origin };
      let callback;
      try {
        callback = await fetch('http://127.0.0.1:' + port + '/callback', {
          method: 'POST',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify(payload),
        });
      } catch {
        show('Could not reach Ferrowyn Desktop. Is it still waiting for this sign-in?', 'error');
        return;
      }
      if (callback.ok) {
        show('Ferrowyn Desktop received the sign-in. You can close this tab.', 'success');
        form.hidden = true;
        return;
      }
      const refusal = await readJson(callback);
      show('Ferrowyn Desktop refused the sign-in: ' + (refusal.error || 'HTTP ' + callback.status), 'error');
    } catch {
      show('Sign-in failed: the service could not be reached.', 'error');
    } finally {
      submit.disabled = false;
    }
  });
})();
