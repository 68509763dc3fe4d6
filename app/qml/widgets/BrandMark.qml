import QtQuick
import Kelvory

// The brand: the square mark, the product name and a faint " .org", all scaled from size.
Row {
    id: root

    property real size: 26

    Image {
        anchors.verticalCenter: parent.verticalCenter
        width: root.size * 1.5
        height: width
        source: "qrc:/Kelvory/assets/brand/kelvory-mark.png"
        sourceSize.width: 256
        sourceSize.height: 256
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }

    Item {
        width: root.size * 0.4
        height: 1
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: "Kelvory"
        textFormat: Text.PlainText
        color: PaletteContext.palette.text
        font.family: PaletteContext.theme.fontFamily
        font.pixelSize: root.size
        font.weight: 800
        font.letterSpacing: -0.5
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: " .org"
        textFormat: Text.PlainText
        color: PaletteContext.palette.faint
        font.family: PaletteContext.theme.fontFamily
        font.pixelSize: root.size * 0.6
        font.weight: 600
    }
}
