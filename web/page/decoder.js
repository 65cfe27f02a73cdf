// Decodes the game's pictures with the browser's own decoder, away from the
// page's frames: bytes in, straight-alpha RGBA rows out, one picture at a
// time, in order. The rows go back in bands, each in one of a few buffers the
// page hands back once the game has taken the band in: the page's frames take
// rows only as fast as they upload them, so a picture waits here, outside the
// game's memory, meanwhile; the next one decodes as this one's rows go out.
//
// Messages in:  { id, bytes }  a picture's file;  { give }  a band's buffer back.
// Messages out: { id, width, height, row, rows, band, last }  rows [row, row + rows)
//               in band's first bytes;  { id, failed: true }  no pixels.
const kBandBytes = 1 << 20;
const kBuffers = 4;
const free = [];
let made = 0;
let waitingForBuffer = null;
function takeBuffer() {
  if (free.length) return Promise.resolve(free.pop());
  if (made < kBuffers) {
    made++;
    return Promise.resolve(new ArrayBuffer(kBandBytes));
  }
  return new Promise((resolve) => { waitingForBuffer = resolve; });
}
function giveBuffer(buffer) {
  if (buffer.byteLength !== kBandBytes) return;  // a whole picture's (see decodeOnCanvas)
  if (waitingForBuffer) {
    const resolve = waitingForBuffer;
    waitingForBuffer = null;
    resolve(buffer);
  } else {
    free.push(buffer);
  }
}

function typeOf(bytes) {
  const b = new Uint8Array(bytes, 0, Math.min(4, bytes.byteLength));
  if (b[0] === 0x89 && b[1] === 0x50) return "image/png";
  if (b[0] === 0xff && b[1] === 0xd8) return "image/jpeg";
  return "";
}

// The picture decoded, ready for its rows to be copied out.
async function openImage(job) {
  const decoder = new ImageDecoder({ data: job.bytes, type: typeOf(job.bytes),
    premultiplyAlpha: "none", colorSpaceConversion: "none" });
  try {
    const { image } = await decoder.decode();
    return { decoder, image };
  } catch (err) {
    decoder.close();
    throw err;
  }
}

async function sendBands(job, { decoder, image }) {
  try {
    const width = image.displayWidth, height = image.displayHeight;
    const stride = width * 4;
    const perBand = Math.max(1, Math.floor(kBandBytes / stride));
    for (let row = 0; row < height; row += perBand) {
      const rows = Math.min(perBand, height - row);
      const band = await takeBuffer();
      await image.copyTo(band, { rect: { x: 0, y: row, width, height: rows }, format: "RGBA",
        layout: [{ offset: 0, stride }] });
      self.postMessage({ id: job.id, width, height, row, rows, band, last: row + rows >= height }, [band]);
    }
  } finally {
    image.close();
    decoder.close();
  }
}

// Where there is no ImageDecoder: through a canvas, the picture whole in one
// band. One canvas for every picture: a new one each time would leave its
// pixels to the collector.
let canvas = null;
let ctx = null;
async function decodeOnCanvas(job) {
  const bitmap = await createImageBitmap(new Blob([job.bytes]),
    { premultiplyAlpha: "none", colorSpaceConversion: "none" });
  if (!canvas) {
    canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    ctx = canvas.getContext("2d", { willReadFrequently: true });
  } else if (canvas.width !== bitmap.width || canvas.height !== bitmap.height) {
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
  }
  // The picture's pixels replace whatever the one before left, clear ones too.
  ctx.globalCompositeOperation = "copy";
  ctx.drawImage(bitmap, 0, 0);
  const data = ctx.getImageData(0, 0, bitmap.width, bitmap.height).data;
  bitmap.close();
  self.postMessage({ id: job.id, width: canvas.width, height: canvas.height, row: 0, rows: canvas.height,
    band: data.buffer, last: true }, [data.buffer]);
}

// In order; the picture after the one whose rows go out decodes meanwhile
// (two decoded at most).
const jobs = [];
let running = false;
const canDecodeInBands = (job) => typeof ImageDecoder === "function" && typeOf(job.bytes) !== "";
function open(job) {
  if (!job.opened && canDecodeInBands(job)) {
    job.opened = openImage(job);
    job.opened.catch(() => {});  // seen when its turn comes
  }
}
async function run() {
  if (running) return;
  running = true;
  while (jobs.length) {
    const job = jobs.shift();
    open(job);
    if (jobs.length) open(jobs[0]);
    try {
      if (job.opened) await sendBands(job, await job.opened);
      else await decodeOnCanvas(job);
    } catch (err) {
      self.postMessage({ id: job.id, failed: true });
    }
  }
  running = false;
}
self.onmessage = function (e) {
  const m = e.data;
  if (m.give) return giveBuffer(m.give);
  jobs.push(m);
  run();
};
