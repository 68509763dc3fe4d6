import QtQuick
import QtQuick.Controls
import Kelvory

// A modal sheet that rises from the bottom edge: the whole width on narrow windows, at most 640
// wide and centred on wide ones. Escape or a click outside closes it.
Popup {
    id: sheet

    property string title: ""

    parent: Overlay.overlay
    x: (parent.width - width) / 2
    y: parent.height - height
    width: Math.min(640, parent.width)
    modal: true
    focus: true
    padding: 0
    topPadding: 12
    bottomPadding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Overlay.modal: Scrim {}

    background: Rectangle {
        color: PaletteContext.palette.surface
        radius: 22
        // Square bottom corners: the sheet stands on the window's edge.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 22
            color: parent.color
        }
    }

    enter: Transition {
        NumberAnimation {
            property: "y"
            from: sheet.parent ? sheet.parent.height : 0
            to: sheet.parent ? sheet.parent.height - sheet.height : 0
            duration: 200
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "opacity"
            from: 1
            to: 0
            duration: 120
        }
    }
}
