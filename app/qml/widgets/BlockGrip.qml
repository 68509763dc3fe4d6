import QtQuick
import Kelvory

// The pointer's hold on a task block the person may edit: a press and drag with the mouse (or a
// long press for touch) moves the whole block; a drag on the 12-pixel band at its top or bottom
// stretches that edge. Offsets are measured in the window, where they do not shift as the block
// follows them. A press that moves nothing is a tap.
Item {
    id: grip

    // What the running gesture moves: the whole block, its top or its bottom edge.
    readonly property int wholeBlock: 0
    readonly property int topEdge: 1
    readonly property int bottomEdge: 2

    property bool dragging: false
    property int edge: wholeBlock
    property point origin

    signal began(int edge)
    signal moved(real dx, real dy)
    signal ended
    signal tapped

    readonly property real edgeHeight: Math.min(12, height / 3)

    function start(kind) {
        edge = kind
        dragging = true
        began(kind)
    }

    function follow(area, mouse) {
        const point = area.mapToItem(null, mouse.x, mouse.y)
        const dx = point.x - origin.x
        const dy = point.y - origin.y
        if (!dragging && area.byMouse && Math.max(Math.abs(dx), Math.abs(dy)) >= Qt.styleHints.startDragDistance)
            start(area.kind)
        if (dragging)
            moved(dx, dy)
    }

    function end() {
        if (!dragging)
            return
        dragging = false
        ended()
    }

    component Zone: MouseArea {
        id: zone

        required property int kind
        // The press came from a mouse rather than a touch screen.
        property bool byMouse: false
        property bool draggedSincePress: false

        pressAndHoldInterval: 500
        // A mouse press, an edge and a running move keep the pointer from the scrolling area.
        preventStealing: grip.dragging || zone.byMouse || zone.kind !== grip.wholeBlock
        onPressed: mouse => {
            zone.byMouse = mouse.source === Qt.MouseEventNotSynthesized || zone.kind !== grip.wholeBlock
            zone.draggedSincePress = false
            grip.origin = zone.mapToItem(null, mouse.x, mouse.y)
        }
        onPressAndHold: {
            if (!grip.dragging) {
                grip.start(zone.kind)
                zone.draggedSincePress = true
            }
        }
        onPositionChanged: mouse => {
            grip.follow(zone, mouse)
            if (grip.dragging)
                zone.draggedSincePress = true
        }
        onReleased: grip.end()
        onCanceled: grip.end()
        onClicked: {
            if (!zone.draggedSincePress)
                grip.tapped()
        }
    }

    Zone {
        objectName: "blockBody"
        kind: grip.wholeBlock
        anchors.fill: parent
    }
    Zone {
        objectName: "topEdge"
        kind: grip.topEdge
        width: parent.width
        height: grip.edgeHeight
        cursorShape: Qt.SizeVerCursor
    }
    Zone {
        objectName: "bottomEdge"
        kind: grip.bottomEdge
        anchors.bottom: parent.bottom
        width: parent.width
        height: grip.edgeHeight
        cursorShape: Qt.SizeVerCursor
    }
}
