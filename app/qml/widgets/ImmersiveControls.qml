import QtQuick
import Kelvory

// The full-screen timeline's control bar: back and forth, day or week, shorter and taller hours,
// following the present, the undated tasks and leaving, as pills in a dark capsule.
Rectangle {
    id: bar

    property bool dayOnly: false
    property bool following: true
    property int undatedCount: 0

    signal step(int delta)
    signal span(bool dayOnly)
    signal zoom(real factor)
    signal follow
    signal undated
    signal leave

    // The pills in one row; the bar wraps them when narrower.
    readonly property real rowWidth: {
        let width = 0
        let shown = 0
        for (let i = 0; i < pills.children.length; ++i) {
            const pill = pills.children[i]
            if (pill.visible) {
                width += pill.implicitWidth
                ++shown
            }
        }
        return width + Math.max(0, shown - 1) * pills.spacing
    }

    implicitWidth: rowWidth + 16
    implicitHeight: pills.implicitHeight + 12
    radius: height / 2
    color: "#eb0f1222"
    Accessible.role: Accessible.ToolBar
    Accessible.name: "Timeline controls"

    Flow {
        id: pills
        x: 8
        y: 6
        width: bar.width - 16
        spacing: 4

        ControlPill {
            objectName: "previousPill"
            glyph: "chevronLeft"
            spoken: bar.dayOnly ? "Previous day" : "Previous week"
            onClicked: bar.step(-1)
        }
        ControlPill {
            objectName: "nextPill"
            glyph: "chevronRight"
            spoken: bar.dayOnly ? "Next day" : "Next week"
            onClicked: bar.step(1)
        }
        ControlPill {
            objectName: "dayPill"
            text: "Day"
            selected: bar.dayOnly
            onClicked: bar.span(true)
        }
        ControlPill {
            objectName: "weekPill"
            text: "Week"
            selected: !bar.dayOnly
            onClicked: bar.span(false)
        }
        ControlPill {
            objectName: "shorterPill"
            glyph: "remove"
            spoken: "Shorter hours"
            onClicked: bar.zoom(1 / 1.4)
        }
        ControlPill {
            objectName: "tallerPill"
            glyph: "add"
            spoken: "Taller hours"
            onClicked: bar.zoom(1.4)
        }
        ControlPill {
            objectName: "nowPill"
            text: "Now"
            selected: bar.following
            onClicked: bar.follow()
        }
        ControlPill {
            objectName: "undatedPill"
            visible: bar.undatedCount > 0
            text: "Undated " + bar.undatedCount
            onClicked: bar.undated()
        }
        ControlPill {
            objectName: "leavePill"
            text: "Leave"
            danger: true
            onClicked: bar.leave()
        }
    }
}
