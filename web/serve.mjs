// Serves a built site folder on 127.0.0.1, for playing and for the browser tests. Static files only,
// with the types a browser needs (wasm must come as application/wasm).
//   node web/serve.mjs FOLDER [PORT]     prints the address on its first line
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".png": "image/png", ".txt": "text/plain; charset=utf-8",
};

// `answers` maps a path to a handler of its own (the tests' remote settings server).
export function serve(folder, port = 0, extraFolders = {}, answers = {}) {
  const roots = { "/": resolve(folder), ...Object.fromEntries(Object.entries(extraFolders).map(([k, v]) => [k, resolve(v)])) };
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
      if (answers[path]) return answers[path](req, res);
      // The longest matching mount; nothing outside its folder is ever served.
      const mount = Object.keys(roots).filter((m) => path.startsWith(m)).sort((a, b) => b.length - a.length)[0];
      const root = roots[mount];
      let file = normalize(join(root, path.slice(mount.length)));
      if (file !== root && !file.startsWith(root + sep)) throw new Error("outside");
      if ((await stat(file)).isDirectory()) file = join(file, "index.html");
      const body = await readFile(file);
      res.writeHead(200, { "Content-Type": TYPES[extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" });
      res.end(req.method === "HEAD" ? undefined : body);
    } catch {
      res.writeHead(404, { "Content-Type": "text/plain" });
      res.end("not found\n");
    }
  });
  return new Promise((ok) => server.listen(port, "127.0.0.1", () => ok(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port] = process.argv.slice(2);
  // The project's scenario scripts ride along, for ?scenario=scenarios/NAME.scn.
  const scenarios = new URL("../tests/scenarios/", import.meta.url).pathname;
  const server = await serve(folder || ".", Number(port || 8018), { "/scenarios/": scenarios });
  console.log(`http://127.0.0.1:${server.address().port}/`);
}
