import QtQuick
import QtQuick.Controls
import Kelvory

// A fully rounded choice: its label, and an optional second text after it. Selected pills are
// filled with the text colour.
RadioChoice {
    id: pill

    property bool selected: false
    property string detail: ""

    readonly property appPalette palette: PaletteContext.palette

    checked: selected
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    leftPadding: 14
    rightPadding: 14
    topPadding: 7
    bottomPadding: 7
    Accessible.name: detail === "" ? text : text + ", " + detail
    Accessible.onPressAction: pill.clicked()
    Keys.onReturnPressed: pill.clicked()
    Keys.onEnterPressed: pill.clicked()

    background: Rectangle {
        radius: height / 2
        color: pill.selected ? pill.palette.text : pill.hovered ? pill.palette.background : pill.palette.surface
        border.width: pill.visualFocus ? 2 : 1
        border.color: pill.visualFocus ? pill.palette.accent : pill.selected ? pill.palette.text : pill.palette.border
    }

    contentItem: Row {
        spacing: 6

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.text
            textFormat: Text.PlainText
            color: pill.selected ? pill.palette.background : pill.palette.muted
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        Text {
            visible: pill.detail !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: pill.detail
            textFormat: Text.PlainText
            color: pill.selected ? Qt.rgba(pill.palette.background.r, pill.palette.background.g, pill.palette.background.b, 0.75)
                                 : pill.palette.faint
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }
}
