import QtQuick
import QtQuick.Controls
import Kelvory

// The narrow layout's side drawer: the heading with a button for a new group, and the group tree
// headed by "All groups". Choosing a row closes the drawer.
Drawer {
    id: drawer

    signal addGroup
    signal openSheet(var category)

    width: Math.min(320, parent ? parent.width * 0.85 : 320)
    edge: Qt.LeftEdge
    Overlay.modal: Scrim {}
    padding: 0
    // A plain panel: the styled one draws through a layer effect that some renderers drop.
    background: Rectangle {
        color: PaletteContext.palette.surface
    }

    contentItem: Column {
        Item {
            width: parent.width
            height: 64

            Text {
                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                text: "Groups"
                color: PaletteContext.palette.text
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 19
                font.weight: Font.ExtraBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            IconButton {
                objectName: "drawerNewGroupButton"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                glyph: "add"
                iconSize: 22
                tip: "New group"
                onClicked: {
                    drawer.close()
                    drawer.addGroup()
                }
            }
        }

        GroupTree {
            id: tree
            width: parent.width
            height: drawer.height - 64
            bottomMargin: 20
            showAll: true
            selectedId: KelvoryApp.todos.hasCategoryFilter ? KelvoryApp.todos.categoryFilter : null
            onSelect: groupId => KelvoryApp.todos.requestCategoryFilter(groupId)
            onToggle: groupId => KelvoryApp.todos.toggleGroupExpanded(groupId)
            onOpenSheet: category => drawer.openSheet(category)
            onPicked: drawer.close()
        }
    }

    onOpened: tree.forceActiveFocus()
}
