// The extra credential rules as the capture pipeline uses them: what they hold back, what they let
// pass (placeholders, variables, ordinary commands), and how they follow the API-key switch.
import { describe, expect, it } from 'vitest';
import { assessSensitivity } from './detect';
import { EXTRA_SECRET_RULES } from './extraRules';
import { adversarialInputs, extraRuleHostileInputs } from './fixtures.test-support';

const assess = (text: string, detectApiKeys = true) =>
  assessSensitivity(text, { detectApiKeys, customRules: EXTRA_SECRET_RULES });

describe('held back', () => {
  it.each([
    ['postgres://app:Xk2v9Lq7Rt@db.internal:5432/orders', 'Database URL with Password'],
    [
      'DATABASE_URL=postgresql+psycopg2://svc:s3cr3t-Pass@10.0.0.5/app',
      'Database URL with Password',
    ],
    ['mysql://root:Tr0ub4dor&3@localhost/wp', 'Database URL with Password'],
    ['mongodb+srv://ada:Zq81mNw2xy@cluster0.example.net/test', 'Database URL with Password'],
    ['redis://:p4ssW0rd!@cache:6379/0', 'Database URL with Password'],
    ['amqps://worker:Ha7wq2Lp9z@mq.example.com/vhost', 'Database URL with Password'],
    ['curl -u admin:Sup3r-S3cret https://ci.example.com/api', 'HTTP Basic Credentials'],
    ["curl --user 'deploy:h0pk1ns~21s' -X POST https://x.test", 'HTTP Basic Credentials'],
    [
      'curl -s -X POST https://x.test/a \\\n  -H "Accept: */*" \\\n  -u bot:yqDVtkqPECria',
      'HTTP Basic Credentials',
    ],
    ['curl https://api.example.com/v1/charges -u sk_abcDEF123456:', 'HTTP Basic Credentials'],
    ['curl -u ":d2LkV78zLx!t" https://localhost:9200', 'HTTP Basic Credentials'],
    ['Authorization: Basic YWxhZGRpbjpvcGVuc2VzYW1l', 'Basic Authorization'],
    ['{"Authorization": "Basic dXNlcjpQYXNzMTIz"}', 'Basic Authorization'],
    ['-H "Authorization: Token 22cb987851bc5659229114c6"', 'Authorization Token'],
    [
      '-----BEGIN PGP PRIVATE KEY BLOCK-----\n\nlQWGBGSVV4YBDAClvRnxezIRy2Yv7SFl',
      'PGP Private Key Block',
    ],
    ['AWS_SECRET_ACCESS_KEY=wJalrXUtnFEMI/K7MDENG/bPxRfiCYzEXAMPLE', '.env Secret'],
    ['export CLOUDFLARE_API_TOKEN="9dF3kLmN0pQrS7tUvWxYz12"', '.env Secret'],
    ['DB_HOST=db\nDB_PASSWORD=8ae31cacf141669ddfb5da\nDB_NAME=app', '.env Secret'],
    ['  NEXTAUTH_SECRET=Jf8wQ2mZp1Lk # rotate yearly', '.env Secret'],
    ["SMTP_PASS='c0rrect-h0rse'", '.env Secret'],
  ])('%s', (text, label) => {
    expect(assess(text)).toMatchObject({ isSensitive: true, label });
  });

  it('a connection string names the password kind', () => {
    expect(assess('postgres://app:Xk2v9Lq7Rt@db/app')).toMatchObject({ kind: 'password' });
  });
});

describe('let through', () => {
  it.each([
    'postgres://user:password@localhost:5432/mydb',
    'postgresql://postgres:postgres@localhost/test',
    'postgres://app:${DB_PASSWORD}@db/app',
    'mysql://root:<password>@localhost/wp',
    'redis://localhost:6379/0',
    'https://user:Xk2v9Lq7Rt@example.com',
    'curl -u username:password https://example.com',
    "curl -i -u 'test:test' http://localhost",
    'curl -u "$USER:$PASS" https://example.com',
    'curl --user "${{ secrets.ID }}:${{ secrets.PASSWORD }}" https://x.test',
    'curl --user "src@gmail.com" --upload-file out.txt smtps://smtp.example.com',
    'docker run -u 1000:1000 -v "$PWD":/work image',
    'sort -u names.txt | uniq -c',
    'Authorization: Basic ...',
    'Authorization: basic {base64(email:password)}',
    'DB_PASSWORD=',
    'DB_PASSWORD=changeme',
    'DB_PASSWORD=your_password_here',
    'DB_PASSWORD=${DB_PASSWORD}',
    'API_TOKEN = os.environ["API_TOKEN"]',
    'PASSWORD = getpass.getpass()',
    'MAX_TOKENS=4096',
    'const TOKEN = process.env.TOKEN;',
    'PuttyPassword=0',
    '-----BEGIN PGP PUBLIC KEY BLOCK-----\nmQINBGSVV4YBEAC',
  ])('%s', (text) => {
    expect(assess(text).isSensitive).toBe(false);
  });
});

it('with API-key detection off only the PGP block still counts, as private keys always do', () => {
  expect(assess('postgres://app:Xk2v9Lq7Rt@db/app', false).isSensitive).toBe(false);
  expect(assess('DB_PASSWORD=8ae31cacf141669ddfb5da', false).isSensitive).toBe(false);
  expect(assess('-----BEGIN PGP PRIVATE KEY BLOCK-----\nlQWG', false).isSensitive).toBe(true);
});

it('the rule table alone still answers as before: the extra rules only add', () => {
  expect(assessSensitivity('postgres://app:Xk2v9Lq7Rt@db/app').isSensitive).toBe(false);
  expect(assess('ghp_R2d2C3poBb8y1Wan9Kenobi0Jabba7Solo44')).toMatchObject({
    label: 'GitHub Token',
  });
});

it('ends on the hostile inputs of the table and on its own', () => {
  for (const { text } of [...adversarialInputs(), ...extraRuleHostileInputs()]) {
    expect(typeof assess(text).isSensitive).toBe('boolean');
  }
});
