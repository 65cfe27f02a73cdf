// The browser's own memory dumps (its tracing's memory-infra), taken over the
// DevTools protocol while the page runs: for the renderer and the GPU process,
// their resident memory and what holds it, by the browser's allocators
// (JavaScript's heap, array buffers, the WebGL client's buffers, textures...).

// Chromium's allocator dumps, named by path; these are the rows reported, each
// the sum of the dumps under it (the first that matches a dump's path wins).
// A row marked elsewhere is memory the process shares or only names: the
// WebGL canvas's frames are the GPU process's, the client's command and
// transfer buffers shared with it; they are not in the process's own memory.
const kElsewhere = new Set(["WebGL canvas's frames", "gpu: transfer buffers", "gpu: command buffers"]);
const kRows = [
  ["v8/main/heap", "JavaScript heap, page"],
  ["v8/workers", "JavaScript heap, workers"],
  ["v8", "JavaScript, other"],
  ["partition_alloc/allocated_objects/partitions/array_buffer", "array buffers"],
  ["partition_alloc/allocated_objects/partitions/buffer", "buffers"],
  ["partition_alloc/allocated_objects/partitions/fast_malloc", "fast_malloc"],
  ["partition_alloc/allocated_objects/partitions/layout", "layout"],
  ["partition_alloc", "partition_alloc, other"],
  ["blink_gc", "blink's objects"],
  ["malloc", "malloc"],
  ["webgl", "WebGL canvas's frames"],
  ["gpu/shared_images", "gpu: shared images"],
  ["gpu/transfer_buffer_memory", "gpu: transfer buffers"],
  ["gpu/command_buffer_memory", "gpu: command buffers"],
  ["gpu/transfer_memory", "gpu: transfer buffers"],
  ["gpu/gl", "gpu: GL"],
  ["gpu", "gpu, other"],
  ["canvas", "canvas"],
  ["cc", "compositor"],
  ["skia", "skia"],
  ["discardable", "discardable"],
  ["font_caches", "font caches"],
  ["web_cache", "web cache"],
];
// Dumps that only repeat what another one holds: shared memory is counted by
// its owners, an allocator's partitions are also its allocated objects (those
// are counted), the tracing's own buffers are the measurement's.
const kSkip = [/^tracing/, /^global\//, /^shared_memory/, /^(partition_alloc|malloc)\/partitions/];

const bytesOf = (attrs, key) => {
  const a = attrs && attrs[key];
  return a && a.units === "bytes" ? parseInt(a.value, 16) : null;
};

// A dump of every process now, in a trace of its own. Not deterministic: no
// collection is forced first, so garbage not yet collected is counted.
export async function memoryDump(browser) {
  const cdp = await browser.target().createCDPSession();
  await cdp.send("Tracing.start", {
    transferMode: "ReturnAsStream",
    traceConfig: {
      recordMode: "recordUntilFull",
      includedCategories: ["disabled-by-default-memory-infra"],
      excludedCategories: ["*"],
      memoryDumpConfig: { triggers: [] },
    },
  });
  const r = await cdp.send("Tracing.requestMemoryDump", { deterministic: false, levelOfDetail: "detailed" });
  if (!r.success) throw new Error("the browser's memory dump failed");
  const complete = new Promise((resolve) => cdp.once("Tracing.tracingComplete", resolve));
  await cdp.send("Tracing.end");
  const { stream } = await complete;
  const chunks = [];
  for (;;) {
    const c = await cdp.send("IO.read", { handle: stream, size: 1 << 20 });
    chunks.push(c.base64Encoded ? Buffer.from(c.data, "base64") : Buffer.from(c.data, "utf8"));
    if (c.eof) break;
  }
  await cdp.send("IO.close", { handle: stream });
  await cdp.detach();
  const trace = JSON.parse(Buffer.concat(chunks).toString("utf8"));
  return splitDump(Array.isArray(trace) ? trace : trace.traceEvents);
}

// The renderer's and the GPU process's split: each process's totals and its
// allocators come as separate events of the one dump.
function splitDump(events) {
  const kind = new Map();
  for (const e of events) if (e.ph === "M" && e.name === "process_name") kind.set(e.pid, e.args.name);
  const byPid = new Map();
  for (const e of events) {
    if (e.ph !== "v" || !e.args || !e.args.dumps) continue;
    const d = byPid.get(e.pid) || { totals: {}, allocators: {} };
    Object.assign(d.totals, e.args.dumps.process_totals || {});
    Object.assign(d.allocators, e.args.dumps.allocators || {});
    byPid.set(e.pid, d);
  }
  const out = {};
  for (const [pid, d] of byPid) {
    const name = kind.get(pid) || "";
    const type = name === "Renderer" ? "renderer" : name === "GPU Process" ? "gpu" : null;
    if (!type) continue;
    const p = processSplit(d);
    // The page's renderer is the largest one (the browser keeps spare ones).
    if (!out[type] || out[type].footprint < p.footprint) out[type] = p;
  }
  return out;
}

// One process's dump: its resident bytes and the rows. A row sums its
// outermost dumps (a dump's size includes its children's), less what rows of
// their own count beneath them (JavaScript's heap beneath "v8").
function processSplit({ totals, allocators }) {
  // Its own memory (resident and swapped, less what it shares) and its most
  // resident since the dump before.
  const footprint = parseInt(totals.private_footprint_bytes || "0", 16);
  const peak = parseInt(totals.peak_resident_set_size || "0", 16);
  const size = (n) => {
    const a = allocators[n] && allocators[n].attrs;
    return bytesOf(a, "effective_size") ?? bytesOf(a, "size");
  };
  const rowOf = (n) => kRows.find(([prefix]) => n === prefix || n.startsWith(prefix + "/"));
  const names = Object.keys(allocators).filter((n) => !kSkip.some((r) => r.test(n)) && size(n) !== null && rowOf(n));
  const under = (n, top) => n.startsWith(top + "/");
  // Outermost in its row: no dump of the same row above it.
  const outermost = names.filter((n) => !names.some((m) => m !== n && under(n, m) && rowOf(m) === rowOf(n)));
  const rows = new Map();
  for (const n of outermost) {
    const inside = outermost.filter((m) => under(m, n) && rowOf(m) !== rowOf(n));
    const own = size(n) - inside.reduce((s, m) => s + size(m), 0);
    const label = rowOf(n)[1];
    rows.set(label, (rows.get(label) || 0) + own);
  }
  const counted = [...rows.entries()].filter(([k]) => !kElsewhere.has(k)).reduce((s, [, b]) => s + b, 0);
  const sorted = [...rows.entries()].filter(([, b]) => b > 0).sort((a, b) => b[1] - a[1]);
  return { footprint, peak, counted, rows: sorted.filter(([k]) => !kElsewhere.has(k)),
    elsewhere: sorted.filter(([k]) => kElsewhere.has(k)) };
}
