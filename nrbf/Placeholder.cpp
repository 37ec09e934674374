// placeholder so the library exists before its first source lands
namespace iaido::nrbf {}
