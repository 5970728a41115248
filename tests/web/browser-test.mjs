// A person at the reception desk, played by Debian's chromium (headless) driven by playwright-core:
// a station gets two tests of the same car through kovactl import, kovactl serve shows it, and the
// browser opens the day's list, searches the plate, opens a test and its PDF, and the vehicle's
// history, on a desktop screen and a phone. Screenshots go to OUT_DIR.
//   node browser-test.mjs BIN_DIR SOURCE_DIR OUT_DIR
// Exits 77 (skipped) when chromium or playwright-core is not installed.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, writeFileSync, existsSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createRequire } from 'node:module';

const [binDir, sourceDir, outDir] = process.argv.slice(2);
if (!binDir || !sourceDir || !outDir) {
  console.error('usage: node browser-test.mjs BIN_DIR SOURCE_DIR OUT_DIR');
  process.exit(2);
}
const chromiumPath = ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find(existsSync);
let playwright;
try {
  playwright = createRequire(import.meta.url)('playwright-core');
} catch {
  playwright = null;
}
if (!chromiumPath || !playwright) {
  console.log(`skipped: ${chromiumPath ? '' : 'chromium '}${playwright ? '' : 'playwright-core '}missing`);
  process.exit(77);
}

const failures = [];
function check(condition, what) {
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${what}`);
  if (!condition) failures.push(what);
}

// The station: the realistic car test as the lane sends it, first with the front axle's right
// forces at 60 % of the left ones (failed), then as it is (its passing re-test).
const root = mkdtempSync(join(tmpdir(), 'kova-browser-'));
const station = join(root, 'station');
mkdirSync(station);
const env = { ...process.env, QT_QPA_PLATFORM: 'offscreen', XDG_RUNTIME_DIR: root,
              XDG_CONFIG_HOME: join(root, 'config') };
const kovactl = join(binDir, 'kovactl');
const printData = readFileSync(join(sourceDir, 'tests/fixtures/realistic-printdata.txt'), 'latin1');
let front = false;
const failing = printData.split('\n').map((line) => {
  const bare = line.trim();
  if (bare.startsWith('$')) {
    front = bare === '$00';
    return line;
  }
  if (!front || bare === '' || bare.startsWith('LI'))
    return line;
  const right = Math.trunc(parseInt(line.slice(0, 4), 10) * 60 / 100);
  return line.slice(0, 11) + String(right).padStart(5, ' ') + line.slice(16);
}).join('\n');
writeFileSync(join(root, 'failing.txt'), failing, 'latin1');
let plate = '';
for (const print of [join(root, 'failing.txt'),
                     join(sourceDir, 'tests/fixtures/realistic-printdata.txt')]) {
  const stream = execFileSync(join(binDir, 'lanesim'),
    ['--make-stream', print, join(sourceDir, 'tests/fixtures/realistic-curvedata.txt')], { env });
  writeFileSync(join(root, 'stream.bin'), stream);
  const stored = execFileSync(kovactl, ['--workdir', station, 'import', join(root, 'stream.bin')],
                              { env }).toString();
  plate = stored.trim().split('\n').pop().split(' ').slice(2).join(' ').trim();
}
check(plate.length > 0, `two tests imported for "${plate}"`);

const server = spawn(kovactl, ['--workdir', station, 'serve', '--listen', '127.0.0.1:0'],
                     { env, stdio: ['ignore', 'pipe', 'inherit'] });
const base = await new Promise((resolve, reject) => {
  let out = '';
  server.stdout.on('data', (chunk) => {
    out += chunk;
    const match = /serving (http:\/\/[^ \n]+)\//.exec(out);
    if (match) resolve(match[1]);
  });
  server.on('exit', (code) => reject(new Error(`kovactl serve ended with ${code}`)));
  setTimeout(() => reject(new Error('kovactl serve did not start')), 30000);
});

const browser = await playwright.chromium.launch({ executablePath: chromiumPath, headless: true,
                                                    args: ['--no-sandbox'] });
const part = plate.split(' ')[0].toLowerCase();
mkdirSync(outDir, { recursive: true });

async function visit(name, viewport, isMobile) {
  const context = await browser.newContext({ viewport, isMobile, hasTouch: isMobile,
                                             deviceScaleFactor: 1, acceptDownloads: true,
                                             javaScriptEnabled: false });
  const page = await context.newPage();
  const requested = [];
  page.on('request', (request) => requested.push(request.url()));
  const shot = (what) => page.screenshot({ path: join(outDir, `web-${name}-${what}.png`),
                                           fullPage: true });
  const fitsWidth = async () => page.evaluate(
    () => document.documentElement.scrollWidth <= window.innerWidth + 1);

  // The day's list.
  await page.goto(`${base}/`);
  check((await page.locator('h1').innerText()).length > 0, `${name}: the day's list has a title`);
  check(await page.locator(`table >> text=${plate}`).count() === 2,
        `${name}: the day's list shows both tests of ${plate}`);
  check(await fitsWidth(), `${name}: the day's list fits the window's width`);
  await shot('today');

  // A search for part of the plate, typed into the form and sent with its button.
  await page.fill('header input[name=q]', part);
  await Promise.all([page.waitForURL(/\/search\?q=/), page.click('header button')]);
  check(await page.locator('table a').count() === 2, `${name}: the search for "${part}" finds both tests`);
  await shot('search');

  // The newest test.
  await Promise.all([page.waitForURL(/\/tests\/\d+$/), page.locator('table a').first().click()]);
  const chartLoaded = await page.locator('img.chart').evaluate(
    (img) => img.complete && img.naturalWidth > 0);
  check(chartLoaded, `${name}: the test page shows its curve chart`);
  check(await page.locator('section h2').count() >= 4,
        `${name}: the test page has its verdicts, customer, vehicle, figures and reports`);
  check(await fitsWidth(), `${name}: the test page fits the window's width`);
  await shot('test');

  // Its PDF: what the link brings is a PDF document.
  const pdfLink = page.locator('a[href*="report.pdf?kind=numeric"]');
  const pdfUrl = new URL(await pdfLink.getAttribute('href'), base).toString();
  let pdf;
  const download = page.waitForEvent('download', { timeout: 15000 }).catch(() => null);
  const navigation = pdfLink.click().catch(() => null);
  const got = await download;
  await navigation;
  if (got) {
    pdf = readFileSync(await got.path());
  } else {
    pdf = Buffer.from(await (await context.request.get(pdfUrl)).body());
  }
  check(pdf.subarray(0, 5).toString() === '%PDF-', `${name}: the numeric report opens as a PDF`);

  // The vehicle's history with its re-test.
  await page.goto(`${base}/vehicles/${encodeURIComponent(plate)}/history`);
  check(await page.locator('table tr[id^=t]').count() === 2, `${name}: the history lists both tests`);
  check(await page.locator('h3').count() === 1, `${name}: the re-test stands beside the test it repeats`);
  check(await page.locator('td.better').count() >= 2, `${name}: the re-test's better verdict and front axle are marked`);
  await shot('history');

  // The browser's own PDF viewer loads its parts from chrome:// and chrome-extension://.
  const elsewhere = requested.filter((url) => /^https?:/.test(url) && !url.startsWith(base));
  check(elsewhere.length === 0, `${name}: nothing was fetched from elsewhere ${elsewhere.join(" ")}`);
  await context.close();
}

try {
  await visit('desktop', { width: 1280, height: 800 }, false);
  await visit('phone', { width: 390, height: 844 }, true);
} finally {
  await browser.close();
  server.kill();
  rmSync(root, { recursive: true, force: true });
}
console.log(failures.length ? `${failures.length} failed` : 'all passed');
process.exit(failures.length ? 1 : 0);
