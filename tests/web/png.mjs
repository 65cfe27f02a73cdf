// Just enough PNG to see where a picture is opaque: 8-bit RGBA or RGB, not interlaced.
import fs from "node:fs";
import zlib from "node:zlib";

const cache = new Map();

export function readPngAlpha(file) {
  if (cache.has(file)) return cache.get(file);
  const data = fs.readFileSync(file);
  if (data.subarray(0, 8).toString("binary") !== "\x89PNG\r\n\x1a\n") throw new Error(file + " is not a PNG");
  let pos = 8, width = 0, height = 0, colour = 0;
  const idat = [];
  while (pos < data.length) {
    const length = data.readUInt32BE(pos);
    const kind = data.toString("ascii", pos + 4, pos + 8);
    const body = data.subarray(pos + 8, pos + 8 + length);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      colour = body[9];
      if (body[8] !== 8 || (colour !== 2 && colour !== 6) || body[12] !== 0) throw new Error(file + ": unexpected PNG kind");
    } else if (kind === "IDAT") {
      idat.push(body);
    }
    pos += 12 + length;
  }
  const channels = colour === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const alpha = [];
  let previous = new Uint8Array(stride);
  let i = 0;
  for (let y = 0; y < height; y++) {
    const filter = raw[i];
    const line = Uint8Array.from(raw.subarray(i + 1, i + 1 + stride));
    i += 1 + stride;
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? line[x - channels] : 0;
      const b = previous[x];
      const c = x >= channels ? previous[x - channels] : 0;
      if (filter === 1) line[x] = (line[x] + a) & 255;
      else if (filter === 2) line[x] = (line[x] + b) & 255;
      else if (filter === 3) line[x] = (line[x] + ((a + b) >> 1)) & 255;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        line[x] = (line[x] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c)) & 255;
      }
    }
    const row = new Uint8Array(width);
    for (let x = 0; x < width; x++) row[x] = channels === 4 ? line[x * 4 + 3] : 255;
    alpha.push(row);
    previous = line;
  }
  const result = { width, height, alpha };
  cache.set(file, result);
  return result;
}
