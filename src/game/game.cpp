// The game library's anchor: every subsystem's components register themselves next to their class.
namespace game {
int LinkAnchor = 0;
}
