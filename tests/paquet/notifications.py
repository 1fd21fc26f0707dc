# SPDX-License-Identifier: GPL-3.0-or-later
# A stand-in for the desktop's notification daemon on a private session bus:
# it owns org.freedesktop.Notifications and writes each Notify call it gets
# as one JSON line to the file given, then answers as a daemon does.
# Usage: python3 notifications.py FILE
import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NOM = "org.freedesktop.Notifications"


class Notifications(dbus.service.Object):
    def __init__(self, bus, fichier):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.fichier = fichier
        self.numero = 0

    @dbus.service.method(NOM, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["body"]

    @dbus.service.method(NOM, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("doublure", "zentiro", "1", "1.2")

    @dbus.service.method(NOM, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, appli, remplace, icone, titre, corps, actions, indices, delai):
        self.numero += 1
        with open(self.fichier, "a", encoding="utf-8") as f:
            f.write(json.dumps({"appli": str(appli), "icone": str(icone), "titre": str(titre),
                                "corps": str(corps), "indices": {str(k): str(v) for k, v in indices.items()},
                                "delai": int(delai)}, ensure_ascii=False) + "\n")
        return dbus.UInt32(self.numero)


dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
service = Notifications(bus, sys.argv[1])
nom = dbus.service.BusName(NOM, bus, do_not_queue=True)
print("pret", flush=True)
GLib.MainLoop().run()
