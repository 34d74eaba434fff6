#pragma once
// What the rename dialog tells its host: 0 "确定", 1 "取消".
class RenameGroupNameViewDelegate {
public:
    virtual ~RenameGroupNameViewDelegate() = default;
    virtual void renameGroupNameViewClickIndex(int index) { }
};
