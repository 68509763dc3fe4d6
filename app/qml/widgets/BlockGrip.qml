import QtQuick
import Kelvory

// The pointer's hold on a task block the person may edit: a press and drag with the mouse (or a
// long press for touch) moves the whole block; a drag on the 12-pixel band at its top or bottom
// stretches that edge. Offsets are measured in the window, where they do not shift as the block
// follows them. A press that moves nothing is a tap. One mouse area for all three parts: a grid
// may hold thousands of blocks. A grip over many blocks (a painted column) is aimed at the block
// under the pointer on every press and hover, through aimed().
MouseArea {
    id: grip

    // The block held, in the grip's coordinates; whether there is one under the pointer, and
    // whether the person may move it. A grip on one block holds all of itself.
    property rect box: Qt.rect(0, 0, width, height)
    property bool holding: true
    property bool movable: true

    // What the running gesture moves: the whole block, its top or its bottom edge.
    readonly property int wholeBlock: 0
    readonly property int topEdge: 1
    readonly property int bottomEdge: 2

    property bool dragging: false
    property int edge: wholeBlock
    // The part pressed, and whether the press came from a mouse (or is on an edge, which a
    // touch drags at once too) rather than a touch screen.
    property int pressedPart: wholeBlock
    property bool byMouse: false
    property bool draggedSincePress: false
    property point origin

    // The pointer is at (x, y), pressed or resting: the host sets box, holding and movable.
    signal aimed(real x, real y)
    signal began(int edge)
    signal moved(real dx, real dy)
    signal ended
    signal tapped

    readonly property real edgeHeight: Math.min(12, box.height / 3)

    function partAt(y) {
        const inside = y - box.y
        return inside < edgeHeight ? topEdge : inside >= box.height - edgeHeight ? bottomEdge : wholeBlock
    }

    function start(kind) {
        edge = kind
        dragging = true
        began(kind)
    }

    function end() {
        if (!dragging)
            return
        dragging = false
        ended()
    }

    hoverEnabled: true
    cursorShape: holding && movable && partAt(mouseY) !== wholeBlock ? Qt.SizeVerCursor : Qt.ArrowCursor
    pressAndHoldInterval: 500
    // A mouse press, an edge and a running move keep the pointer from the scrolling area.
    preventStealing: dragging || (pressed && movable && (byMouse || pressedPart !== wholeBlock))
    onPressed: mouse => {
        aimed(mouse.x, mouse.y)
        if (!holding) {
            mouse.accepted = false
            return
        }
        pressedPart = partAt(mouse.y)
        byMouse = movable && (mouse.source === Qt.MouseEventNotSynthesized || pressedPart !== wholeBlock)
        draggedSincePress = false
        origin = mapToItem(null, mouse.x, mouse.y)
    }
    onPressAndHold: {
        if (!dragging && movable) {
            start(pressedPart)
            draggedSincePress = true
        }
    }
    onPositionChanged: mouse => {
        if (!pressed) {
            aimed(mouse.x, mouse.y)
            return
        }
        const point = mapToItem(null, mouse.x, mouse.y)
        const dx = point.x - origin.x
        const dy = point.y - origin.y
        if (!dragging && byMouse && Math.max(Math.abs(dx), Math.abs(dy)) >= Qt.styleHints.startDragDistance)
            start(pressedPart)
        if (dragging) {
            draggedSincePress = true
            moved(dx, dy)
        }
    }
    onReleased: end()
    onCanceled: end()
    onClicked: {
        if (!draggedSincePress)
            tapped()
    }
}
