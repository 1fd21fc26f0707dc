#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A scripted player of one round, on the game's window of the X server in
# DISPLAY: it reads the screen straight from the server (XGetImage, a few
# milliseconds a look) for the target's colour and presses it with real
# input events (XTEST, as xdotool sends them).
#   humain     waits 180 to 320 ms (drawn at random) after it sees a target
#   instantane presses it as soon as it sees it
#   rapide     presses it 40 ms after it sees it: some 150 hits a round, as
#              a screen-reading script under the server's bound of 200 does
# Usage: joueur_scripte.py MODE ORIGINE_X ORIGINE_Y FIN_MS
# FIN_MS: how long it plays, from now. It prints the number of presses.
import ctypes
import random
import sys
import time

mode, ox, oy, fin_ms = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
LARGEUR, HAUTEUR = 1280, 720
# The target's colour (#d05e82) as the server stores a 24-bit pixel: B G R.
COULEUR = bytes((0x82, 0x5E, 0xD0))

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("create_image", ctypes.c_void_p),
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]


x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XFlush.argtypes = [ctypes.c_void_p]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                      ctypes.c_ulong]

dpy = x11.XOpenDisplay(None)
if not dpy:
    sys.exit("joueur_scripte : pas d'affichage")
racine = x11.XDefaultRootWindow(dpy)
ZPIXMAP, TOUS_PLANS = 2, 0xFFFFFFFF


def cible():
    """The top-left corner of the target, in window coordinates, or None."""
    img = x11.XGetImage(dpy, racine, ox, oy, LARGEUR, HAUTEUR, TOUS_PLANS, ZPIXMAP)
    if not img:
        return None
    i = img.contents
    ligne, pas = i.bytes_per_line, i.bits_per_pixel // 8
    data = ctypes.string_at(i.data, ligne * i.height)
    i.destroy_image(img)
    n = data.find(COULEUR)
    while n != -1 and n % pas != 0:
        n = data.find(COULEUR, n + 1)
    if n == -1:
        return None
    return (n % ligne) // pas, n // ligne


def appuyer(x, y):
    xtst.XTestFakeMotionEvent(dpy, -1, ox + x, oy + y, 0)
    xtst.XTestFakeButtonEvent(dpy, 1, 1, 0)
    xtst.XTestFakeButtonEvent(dpy, 1, 0, 0)
    x11.XFlush(dpy)


fin = time.monotonic() + fin_ms / 1000
derniere = None
appuis = 0
while time.monotonic() < fin:
    c = cible()
    if c is None or c == derniere:
        time.sleep(0.002)
        continue
    if mode == "humain":
        time.sleep(random.uniform(0.180, 0.320))
        if time.monotonic() >= fin:
            break
    elif mode == "rapide":
        time.sleep(0.040)
    appuyer(c[0] + 50, c[1] + 50)
    appuis += 1
    derniere = c
print(appuis)
