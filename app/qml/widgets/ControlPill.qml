import QtQuick
import QtQuick.Controls
import Kelvory

// A pill of the full-screen timeline's control bar: an icon or a label, teal when selected, rose
// when it leaves, otherwise a faint white glass.
AbstractButton {
    id: pill

    property string glyph: ""
    property bool selected: false
    property bool danger: false
    property string spoken: text

    implicitHeight: 30
    implicitWidth: glyph !== "" ? 18 + 14 : label.implicitWidth + 22
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: spoken
    Accessible.onPressAction: pill.clicked()
    Keys.onReturnPressed: pill.clicked()
    Keys.onEnterPressed: pill.clicked()

    background: Rectangle {
        radius: height / 2
        color: pill.selected ? "#14b8a6" : pill.danger ? Qt.rgba(0xf4 / 255, 0x3f / 255, 0x5e / 255, 0.24) : Qt.rgba(1, 1, 1, 0.09)
        border.width: pill.visualFocus ? 2 : 1
        border.color: pill.visualFocus ? "white" : Qt.rgba(1, 1, 1, 0.16)
    }

    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            visible: pill.glyph !== ""
            name: pill.glyph
            size: 18
            color: pill.selected ? "#04211d" : "white"
        }
        Text {
            id: label
            anchors.centerIn: parent
            visible: pill.glyph === ""
            text: pill.text
            color: pill.selected ? "#04211d" : "white"
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
    }
}
