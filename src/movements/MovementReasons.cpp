/*
 * Builds once, on first call, the NameListKind for movement reasons: table rklx, window and dialog
 * titles, the refusal and confirm messages, and the field lx where a movement stores the reason
 * text. Every caller shares the same object by reference.
 */
#include "movements/MovementReasons.h"

namespace MovementReasons {

const NameListKind& kind()
{
    static const NameListKind k{"rklx",
                                "异动原因设置",
                                "异动原因",
                                "新增异动原因",
                                QString(), // reasons are added and deleted, never renamed
                                "异动原因不可为空！",
                                "异动原因不可重复！",
                                "没有原因可选择！",
                                QString(),
                                "没有原因可删除！",
                                "确定要删除此原因么？",
                                true,
                                "lx",
                                false};
    return k;
}

} // namespace MovementReasons
