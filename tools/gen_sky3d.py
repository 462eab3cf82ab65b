"""The 3D view's three sky boxes as PNG faces of our own:
- sunny: "left1.png" .. "back1.png" - a clear blue, the horizon's colour up to 30 degrees, deeper
  towards the zenith; written into the models folder by gen_models3d.py under "材质纹理/其他贴图/";
- cloudy: "left.png" .. "back.png" - grey with lighter cloud patches above the horizon;
- night: "SkyNightLeft.png" .. "SkyNightBack.png" - dark blue with white stars above the horizon;
  these two are built into the program (gen_toolbar_icons.py embeds them under
  ":/KOVA_API_EXAMPLE/tupian/").
Each set in the cube map's face order +X, -X, +Y, -Y, +Z, -Z. A side face's top row is up; below
the horizon (seen past the ground's edge) each sky keeps its horizon's colour.
"""
import os
import struct
import zlib

FACE = 128  # pixels a side

SUNNY_HORIZON = (0.53, 0.78, 0.95)
SUNNY_ZENITH = (0.30, 0.55, 0.88)
CLOUDY = (0.66, 0.69, 0.72)
CLOUD = (0.84, 0.85, 0.87)
NIGHT = (0.04, 0.06, 0.14)
STAR = (0.95, 0.95, 0.90)

SETS = {
    "sunny": ["left1.png", "right1.png", "top1.png", "down1.png", "front1.png", "back1.png"],
    "cloudy": ["left.png", "right.png", "top.png", "down.png", "front.png", "back.png"],
    "night": ["SkyNightLeft.png", "SkyNightRight.png", "SkyNightUp.png", "SkyNightDown.png", "SkyNightFront.png",
              "SkyNightBack.png"],
}


def png_bytes(width, height, pixel):
    """An 8-bit RGB PNG; pixel(x, y) gives (r, g, b) in 0..1."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw += bytes(max(0, min(255, int(round(c * 255)))) for c in pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    return png


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def noise(face, x, y):
    """A fixed hash in 0..1 of a face's pixel."""
    h = (x * 73856093) ^ (y * 19349663) ^ (face * 83492791)
    h = (h ^ (h >> 13)) * 1274126177 & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def sky_pixel(kind, face, x, y):
    # The tangent of the elevation of a side face's pixel: 1 on its top row, 0 at the horizon.
    t = 1.0 - 2.0 * (y + 0.5) / FACE
    if face == 3 or (face != 2 and t < 0):
        # Below the horizon: seen past the ground's edge, as the horizon's haze.
        return {"sunny": SUNNY_HORIZON, "cloudy": CLOUDY, "night": NIGHT}[kind]
    if kind == "sunny":
        if face == 2:
            return SUNNY_ZENITH
        return SUNNY_HORIZON if t < 0.6 else mix(SUNNY_HORIZON, SUNNY_ZENITH, (t - 0.6) / 0.4)
    if kind == "cloudy":
        # Patches of 16 x 8 pixels, about one in three a cloud.
        return CLOUD if noise(face, x // 16, y // 8) < 0.3 else CLOUDY
    # Night: stars of 3 x 3 pixels on a grid of 8, about one cell in six.
    cx, cy = x // 8, y // 8
    if noise(face, cx, cy) < 0.17 and 2 <= x % 8 <= 4 and 2 <= y % 8 <= 4 and (face == 2 or t > 0.05):
        return STAR
    return NIGHT


def faces(kind):
    """(file name, PNG bytes) of each face of a sky, in face order."""
    return [(name, png_bytes(FACE, FACE, lambda x, y: sky_pixel(kind, face, x, y)))
            for face, name in enumerate(SETS[kind])]


def write_skies(root):
    """The sky read from the models folder (the sunny one)."""
    folder = os.path.join(root, "材质纹理", "其他贴图")
    os.makedirs(folder, exist_ok=True)
    for name, png in faces("sunny"):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(png)
