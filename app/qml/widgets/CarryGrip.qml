import QtQuick
import Kelvory

// Picks up a task the person may edit to carry it onto the hour area: after a long press, or at
// once when the mouse drags it. The carrier (the grid's TaskCarrier) shows the carried card and
// where it would land. A press that carries nothing is a tap.
MouseArea {
    id: grip

    property var todo
    property var carrier: null

    signal tapped

    readonly property bool carrying: carrier !== null && carrier.carrying && carried
    property bool carried: false
    property bool byMouse: false
    property point origin

    function pickUp(mouse) {
        carried = carrier.pickUp(todo, grip.mapToItem(null, mouse.x, mouse.y))
    }

    enabled: carrier !== null && todo !== undefined && todo !== null && todo.canEdit
    pressAndHoldInterval: 500
    preventStealing: byMouse || carried
    onPressed: mouse => {
        byMouse = mouse.source === Qt.MouseEventNotSynthesized
        carried = false
        origin = grip.mapToItem(null, mouse.x, mouse.y)
    }
    onPressAndHold: mouse => {
        if (!carried)
            pickUp(mouse)
    }
    onPositionChanged: mouse => {
        const point = grip.mapToItem(null, mouse.x, mouse.y)
        if (!carried && byMouse
                && Math.max(Math.abs(point.x - origin.x), Math.abs(point.y - origin.y)) >= Qt.styleHints.startDragDistance)
            pickUp(mouse)
        if (carried)
            carrier.carryTo(point)
    }
    onReleased: {
        if (carried)
            carrier.drop()
    }
    onCanceled: {
        if (carried)
            carrier.drop()
        carried = false
    }
    onClicked: {
        if (!carried)
            tapped()
    }
}
