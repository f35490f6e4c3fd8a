// Loaded into kwin by the desktop sessions: kwin is the only one that knows
// where a Wayland client's windows are, so it writes them into its log, one
// line each time anything changes, for the session to read.
import QtQuick 2.0
import org.kde.kwin 2.0

Item {
    property string last: ""

    Timer {
        interval: 20
        running: true
        repeat: true
        onTriggered: {
            var list = workspace.clientList();
            var windows = [];
            for (var i = 0; i < list.length; i++) {
                var c = list[i];
                var f = c.frameGeometry, b = c.bufferGeometry;
                windows.push({id: c.internalId.toString(), caption: c.caption,
                              stack: c.stackingOrder, active: c.active, minimized: c.minimized,
                              minimizable: c.minimizable, maximizable: c.maximizable,
                              closeable: c.closeable,
                              frame: [f.x, f.y, f.width, f.height],
                              buffer: [b.x, b.y, b.width, b.height]});
            }
            var line = JSON.stringify(windows);
            if (line != last) {
                last = line;
                console.warn("TAMBRELUNE-WINDOWS " + line);
            }
        }
    }
}
