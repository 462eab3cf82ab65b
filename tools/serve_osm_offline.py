#!/usr/bin/env python3
"""Serves a map import offline on 127.0.0.1: POST /api/interpreter answers with a saved Overpass
answer (for instance one written by tools/gen_osm_city.py), GET /br/<z>/<x>/<y>.png with a plain
256 x 256 grey tile carrying a darker border. Point the settings "__overpassserver" and
"__osmtileserver" of config.json at the address it prints.
"""
import argparse
import http.server
import re
import struct
import zlib


def tile_png(x, y):
    """A 256 x 256 RGB PNG, shaded by the tile's numbers so that neighbours differ."""
    shade = 200 + (x + y) % 2 * 30
    rows = []
    for j in range(256):
        row = bytearray([0])
        for i in range(256):
            edge = i == 0 or j == 0
            v = 120 if edge else shade
            row += bytes((v, v, v))
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 256, 256, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def make_handler(answer):
    class Handler(http.server.BaseHTTPRequestHandler):
        def send(self, status, kind, body):
            self.send_response(status)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_POST(self):
            length = int(self.headers.get("Content-Length", 0))
            self.rfile.read(length)
            if self.path == "/api/interpreter":
                self.send(200, "application/json", answer)
            else:
                self.send(404, "text/plain", b"not found")

        def do_GET(self):
            m = re.fullmatch(r"/br/(\d+)/(\d+)/(\d+)\.png", self.path)
            if m:
                self.send(200, "image/png", tile_png(int(m.group(2)), int(m.group(3))))
            else:
                self.send(404, "text/plain", b"not found")

    return Handler


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("answer", help="Overpass answer file to serve")
    p.add_argument("--port", type=int, default=8765)
    args = p.parse_args()
    with open(args.answer, "rb") as f:
        answer = f.read()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), make_handler(answer))
    print("serving on http://127.0.0.1:%d" % args.port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
