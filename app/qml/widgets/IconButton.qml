import QtQuick
import QtQuick.Controls
import Kelvory

// A round button with one icon; its tooltip is also its accessible name.
ToolButton {
    id: button

    property string glyph: ""
    property real iconSize: 22
    property color ink: PaletteContext.palette.muted
    property string tip: ""

    implicitWidth: Math.max(32, iconSize + 14)
    implicitHeight: implicitWidth
    padding: 0
    focusPolicy: Qt.StrongFocus
    ToolTip.visible: hovered && tip !== ""
    ToolTip.text: tip
    ToolTip.delay: 500
    Accessible.role: Accessible.Button
    Accessible.name: tip
    Accessible.onPressAction: button.clicked()
    contentItem: Icon {
        name: button.glyph
        size: button.iconSize
        color: button.ink
    }
}
