// The browser build played in headless Chromium, as a player on a phone would: the page loads and draws,
// level 1 is played with touch (a tap on Play, a drag down, a release, a swipe), the level is cleared,
// the page is reloaded and the progress is still there; then a replay of one input script gives the same
// outcome in the browser as in the native game. Prints the figures it measured and "N passed, N failed".
//   node web/test/browser-test.mjs PAGE_DIR [NATIVE_SLINGSHOT]
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import puppeteer from 'puppeteer-core';

import { launchChromium } from './chromium.mjs';
import { serve } from './serve.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = resolve(process.argv[2] || join(root, 'build/web'));
const native = process.argv[3] ? resolve(process.argv[3]) : '';
const level = JSON.parse(readFileSync(join(root, 'assets/scenes/level01.json'), 'utf8'));
const viewport = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  if (ok) ++passed; else ++failed;
  console.log(`${ok ? 'ok' : 'FAIL'} - ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}

// Where a player taps a button of the level's interface: its anchor on the screen (y of the layout is up).
function buttonPoint(name) {
  const stack = [level];
  while (stack.length) {
    const o = stack.pop();
    if (o && typeof o === 'object') {
      if (o.name === name && Array.isArray(o.components)) {
        const rect = o.components.find((c) => c.type === 'UIRect');
        if (rect) return { x: rect.anchor[0] * viewport.width, y: (1 - rect.anchor[1]) * viewport.height };
      }
      stack.push(...Object.values(o));
    }
  }
  throw new Error(`no button "${name}" in level01.json`);
}

// Collects the game's console lines, so a step can wait for the one it expects.
function watchConsole(page) {
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  return {
    lines,
    async waitFor(test, ms) {
      const end = Date.now() + ms;
      for (;;) {
        const line = lines.find(test);
        if (line) return line;
        if (Date.now() > end) return null;
        await sleep(100);
      }
    },
  };
}

// Distinct colours and lit share of a screenshot, decoded by the page itself.
async function pictureStats(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let lit = 0;
    for (let i = 0; i < px.length; i += 16) {
      colours.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
      if (px[i] + px[i + 1] + px[i + 2] > 30) ++lit;
    }
    return { colours: colours.size, lit: lit / (px.length / 16) };
  }, png);
}

async function drag(page, from, to, steps) {
  const t = page.touchscreen;
  await t.touchStart(from.x, from.y);
  for (let i = 1; i <= steps; ++i) {
    await sleep(80);  // a few of the game's frames between moves, as a finger moves
    await t.touchMove(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
  }
  await sleep(80);
  await t.touchEnd();
}

function median(values) {
  const s = [...values].sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
}

async function playAndReload(browser, url, figures) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  // The vibration calls the game makes, as a phone would feel them.
  await page.evaluateOnNewDocument(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
  });
  const log = watchConsole(page);
  await page.goto(url);

  // A first frame, and not a blank one.
  const drawn = await page.waitForFunction(() => window.slingshotFrames.first > 0, { timeout: 60000 })
    .then(() => true, () => false);
  if (!check('the page draws a first frame', drawn, log.lines.slice(-5).join(' | '))) return;
  figures.firstFrameMs = await page.evaluate(() => window.slingshotFrames.first);
  await sleep(500);
  const picture = await pictureStats(page);
  check('the first frame shows the level', picture.colours > 50 && picture.lit > 0.5,
        `${picture.colours} colours, ${(picture.lit * 100).toFixed(0)}% lit`);
  check('level 1 is the scene shown', Boolean(await log.waitFor((l) => /^scene 1 /.test(l), 10000)));

  // Play: a tap on Play, then a drag down and a release (repeated until the bots have boarded and the
  // slingshot takes it), then a swipe to steer.
  await page.touchscreen.tap(buttonPoint('Start Button').x, buttonPoint('Start Button').y);
  const middle = { x: viewport.width / 2, y: viewport.height * 0.55 };
  const ended = (l) => /^level (cleared|failed) 1 /.test(l);
  const deadline = Date.now() + 120000;
  let end = null;
  while (!end && Date.now() < deadline) {
    await sleep(1000);
    await drag(page, middle, { x: middle.x, y: middle.y + 150 }, 8);
    await sleep(500);
    await drag(page, middle, { x: middle.x + 40, y: middle.y }, 4);
    end = await log.waitFor(ended, 3000);
  }
  if (!check('level 1 is cleared with touch', end && end.startsWith('level cleared'), end || 'no clear or fail')) {
    await page.screenshot({ path: join(tmpdir(), 'slingshot-web-level1.png') });
    return;
  }
  const vibrations = await page.evaluate(() => window.vibrations);
  check('the phone vibrates during the level', vibrations.length > 0 && vibrations.every((ms) => ms > 0),
        `${vibrations.length} pulses`);
  const work = await page.evaluate(() => window.slingshotFrames.work.slice(-300));
  const frames = await page.evaluate(() => new Promise((done) => {
    const times = [];
    const step = (t) => { times.push(t); if (times.length < 61) requestAnimationFrame(step); else done(times); };
    requestAnimationFrame(step);
  }));
  figures.frameWorkMs = median(work);
  figures.frameIntervalMs = (frames[frames.length - 1] - frames[0]) / (frames.length - 1);

  // The win screen's Next button counts the level and loads the next one; its save is written through.
  await sleep(1500);
  const next = buttonPoint('Next Button');
  const savesBefore = await page.evaluate(() => window.slingshotStorage.saves);
  let nextScene = null;
  for (let i = 0; i < 5 && !nextScene; ++i) {
    await page.touchscreen.tap(next.x, next.y);
    nextScene = await log.waitFor((l) => /^scene 2 /.test(l), 3000);
  }
  check('the Next button loads level 2', Boolean(nextScene));
  const stored = await page.waitForFunction(
    (before) => window.slingshotStorage.saves > before && !window.slingshotStorage.pending,
    { timeout: 20000 }, savesBefore).then(() => true, () => false);
  check('the progress is written through to IndexedDB', stored);

  // A reload starts from the stored progress, not from level 1.
  const again = watchConsole(page);
  await page.reload();
  const resumed = await again.waitFor((l) => /^scene [1-9]/.test(l), 60000);
  check('after a reload the game resumes at level 2', resumed && resumed.startsWith('scene 2 '), resumed || 'no scene');
  await page.close();
}

// A browser that refuses storage, or has no room left: the page says so once and the game plays on.
const storageFaults = [
  { name: 'without IndexedDB', notice: /keeps no storage/,
    fault: () => Object.defineProperty(window, 'indexedDB', { value: undefined }) },
  { name: 'with IndexedDB full', notice: /could not be stored/,
    fault: () => {
      IDBObjectStore.prototype.put = () => { throw new DOMException('the disk is full', 'QuotaExceededError'); };
    } },
];

async function storageRefused(browser, url, fault) {
  const context = await browser.createBrowserContext();  // storage of its own: a first visit
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(fault.fault);
  const log = watchConsole(page);
  await page.goto(url);
  const playing = Boolean(await log.waitFor((l) => /^scene 1 /.test(l), 60000));
  await page.waitForFunction(() => document.getElementById('notice').style.display === 'block', { timeout: 10000 })
    .catch(() => {});
  const notice = await page.$eval('#notice', (n) => (n.style.display === 'block' ? n.textContent : ''));
  const framesBefore = await page.evaluate(() => window.slingshotFrames.work.length);
  await sleep(1500);
  const goesOn = await page.evaluate(() => window.slingshotFrames.work.length) > framesBefore;
  check(`${fault.name} the game plays on and says so`, playing && goesOn && fault.notice.test(notice),
        notice || 'no notice');
  await context.close();
}

// One input script, replayed natively and in the page: the outcome lines agree.
async function replayParity(browser, url) {
  if (!native || !existsSync(native)) {
    console.log(`skip - replay parity: no native slingshot${native ? ' at ' + native : ' given'}`);
    return;
  }
  const script = JSON.stringify({ events: [
    { time: 0.7, type: 'button', path: 'Canvas Start/Overlay/Start Button' },
    { time: 6.0, type: 'down', x: 540, y: 900 },
    { time: 6.1, type: 'move', x: 540, y: 860 },
    { time: 6.2, type: 'up', x: 540, y: 860 },
    { time: 7.5, type: 'down', x: 540, y: 700 },
    { time: 7.8, type: 'move', x: 600, y: 700 },
    { time: 8.2, type: 'up', x: 600, y: 700 },
  ] });
  const folder = mkdtempSync(join(tmpdir(), 'slingshot-replay-'));
  try {
    writeFileSync(join(folder, 'input.json'), script);
    const outcomeOf = (text) => text.split('\n').map((l) => l.trim()).filter(Boolean)
      .map((l) => { try { return JSON.parse(l); } catch { return null; } })
      .filter((e) => e && e.kind === 'outcome').pop();
    const nativeText = execFileSync(native, ['replay', '--scene', join(root, 'assets/scenes/level01.json'),
      '--input', join(folder, 'input.json'), '--seconds', '25', '--trace', '-', '--data-dir', folder,
      '--assets', join(root, 'assets')], { encoding: 'utf8', maxBuffer: 64 << 20, stdio: ['ignore', 'pipe', 'ignore'] });
    const page = await browser.newPage();
    await page.evaluateOnNewDocument((text) => { window.slingshotFiles = { '/input.json': text }; }, script);
    const log = watchConsole(page);
    const args = 'replay --scene /assets/scenes/level01.json --input /input.json --seconds 25 --trace - ' +
      '--data-dir /replay-data';  // a fresh folder, as the native run's
    await page.goto(url + '?args=' + encodeURIComponent(args));
    await log.waitFor((l) => l.includes('"outcome"'), 120000);
    const mine = outcomeOf(nativeText), theirs = outcomeOf(log.lines.join('\n'));
    const same = mine && theirs && mine.outcome === theirs.outcome && mine.botsLanded === theirs.botsLanded &&
      JSON.stringify(mine.bots.map((b) => b.state)) === JSON.stringify(theirs.bots.map((b) => b.state));
    check('a replay gives the same outcome in the browser as natively', same,
          `native ${mine && mine.outcome}/${mine && mine.botsLanded}, browser ${theirs && theirs.outcome}/${theirs && theirs.botsLanded}`);
    // Where the two traces part: the two builds' maths libraries round a few functions differently.
    const ours = nativeText.split('\n').filter((l) => l.startsWith('{'));
    const browsers = log.lines.filter((l) => l.startsWith('{'));
    let agreeing = 0;
    while (agreeing < ours.length && ours[agreeing] === browsers[agreeing]) ++agreeing;
    const parted = agreeing < ours.length ? JSON.parse(ours[agreeing]) : null;
    console.log(`figure - replay: the traces agree for ${agreeing} of ${ours.length} lines` +
                (parted ? ` (until frame ${parted.frame}, ${parted.kind})` : ''));
    if (mine && theirs) {
      const apart = Math.max(...mine.bots.map((b, i) => Math.hypot(...b.position.map((v, k) => v - theirs.bots[i].position[k]))));
      console.log(`figure - replay: bots end at most ${apart.toFixed(3)} m from where they end natively`);
    }
    await page.close();
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

const figures = {};
const sizes = ['index.html', 'slingshot-page.js', 'slingshot.js', 'slingshot.wasm', 'slingshot.data']
  .map((f) => gzipSync(readFileSync(join(pageDir, f)), { level: 9 }).length);
const site = await serve(pageDir);
const { browser, close } = await launchChromium(puppeteer);
try {
  await playAndReload(browser, site.url, figures);
  for (const fault of storageFaults) await storageRefused(browser, site.url, fault);
  await replayParity(browser, site.url);
} finally {
  await close();
  site.close();
}
const download = sizes.reduce((a, b) => a + b, 0);
check('the download is at most 5 MB compressed', download <= 5 * 1024 * 1024, `${(download / 1048576).toFixed(2)} MB`);
console.log(`figure - download (gzip): ${(download / 1048576).toFixed(2)} MB`);
if (figures.firstFrameMs) console.log(`figure - navigation to first frame: ${(figures.firstFrameMs / 1000).toFixed(2)} s`);
if (figures.frameWorkMs) {
  console.log(`figure - level 1 frame: ${figures.frameWorkMs.toFixed(1)} ms of game work (median), ` +
              `${figures.frameIntervalMs.toFixed(1)} ms between frames`);
}
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
