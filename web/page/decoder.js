// Decodes the game's pictures with the browser's own decoder, away from the
// page's frames: bytes in, straight-alpha RGBA rows out, one at a time, in order.
let queue = Promise.resolve();
// One canvas for every picture: a new one each time would leave its pixels
// to the collector, a map's hundred MiB of them.
let canvas = null;
let ctx = null;
self.onmessage = function (e) {
  const job = e.data;
  queue = queue.then(async function () {
    try {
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
      self.postMessage({ id: job.id, width: canvas.width, height: canvas.height, pixels: data.buffer },
        [data.buffer]);
    } catch (err) {
      self.postMessage({ id: job.id, pixels: null });
    }
  });
};
