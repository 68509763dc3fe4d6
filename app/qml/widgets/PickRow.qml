import QtQuick
import QtQuick.Controls
import Kelvory

// A radio-style row: a round mark, filled in the accent when selected, then the title (bold when
// selected) over its subtitle. A click, Space or Enter anywhere on the row picks it; while
// `interactive` is false it ignores them.
RadioChoice {
    id: row

    property string subtitle
    property bool selected: false
    property bool interactive: true

    signal tap

    function pick() {
        if (interactive)
            tap()
    }

    checked: selected
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    leftPadding: 8
    rightPadding: 8
    topPadding: 8
    bottomPadding: 8
    Accessible.name: text
    Accessible.description: subtitle
    Accessible.onPressAction: pick()
    Keys.onReturnPressed: pick()
    Keys.onEnterPressed: pick()
    onClicked: pick()

    background: Rectangle {
        radius: 10
        color: row.down && row.interactive ? PaletteContext.palette.border
             : row.hovered && row.interactive ? PaletteContext.palette.background : "transparent"
        border.width: row.visualFocus ? 2 : 0
        border.color: PaletteContext.palette.accent
    }

    contentItem: Row {
        spacing: 12

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            radius: 10
            color: "transparent"
            border.width: 2
            border.color: row.selected ? "#0D9488" : PaletteContext.palette.faint

            Rectangle {
                anchors.centerIn: parent
                visible: row.selected
                width: 10
                height: 10
                radius: 5
                color: "#0D9488"
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.availableWidth - 32
            spacing: 2

            Text {
                width: parent.width
                text: row.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: PaletteContext.palette.text
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 15
                font.weight: row.selected ? Font.Bold : Font.Medium
            }
            Text {
                width: parent.width
                visible: row.subtitle !== ""
                text: row.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: PaletteContext.palette.muted
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 13
            }
        }
    }
}
