// SPDX-License-Identifier: MIT
// Icons in the editor: an icon file shown as a picture, and a dropped PNG
// made into an icon, both by the program's own code.

// A data: URL of the icon's picture, or '' for a file the screen would not put.
export function iconPicture(bytes) {
  const at = Module._malloc(bytes.length || 1);
  HEAPU8.set(bytes, at);
  const picture = Module._zrn_icon_picture(at, bytes.length);
  Module._free(at);
  if (!picture) return '';
  const width = HEAP32[picture >> 2], height = HEAP32[(picture >> 2) + 1];
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const image = new ImageData(new Uint8ClampedArray(HEAPU8.slice(picture + 8, picture + 8 + width * height * 4)),
    width, height);
  canvas.getContext('2d').putImageData(image, 0, 0);
  return canvas.toDataURL();
}

// The icon file for a PNG's bytes (fitted into 31 by 31 when it is another
// size), or null for bytes the browser cannot read as a picture.
export async function iconFromPng(bytes) {
  let bitmap;
  try {
    bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
  } catch (error) {
    return null;
  }
  const canvas = document.createElement('canvas');
  canvas.width = bitmap.width;
  canvas.height = bitmap.height;
  const context = canvas.getContext('2d');
  context.drawImage(bitmap, 0, 0);
  const rgba = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
  const at = Module._malloc(rgba.length);
  HEAPU8.set(rgba, at);
  const icon = Module._zrn_icon_from_pixels(at, bitmap.width, bitmap.height);
  Module._free(at);
  const length = HEAP32[icon >> 2];
  return HEAPU8.slice(icon + 4, icon + 4 + length);
}
