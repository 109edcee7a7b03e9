// A container for an embedded or linked document of another program. The
// model keeps which document it holds; showing it is the backend's business.
#pragma once

#include <string>

#include "Controls.h"

namespace lanx {

class TOleContainer : public TCustomControl {
    LANX_CLASS(TOleContainer)
public:
    explicit TOleContainer(TComponent* owner);
    // The program's class name of the document ("" for none).
    const std::string& ObjClass() const { return FObjClass; }
    void SetObjClass(const std::string& name) { SetProp(FObjClass, name, "ObjClass"); }
    // The document's file ("" for an embedded one).
    const std::string& ObjDoc() const { return FObjDoc; }
    void SetObjDoc(const std::string& doc) { SetProp(FObjDoc, doc, "ObjDoc"); }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize) { SetProp(FAutoSize, autoSize, "AutoSize"); }

private:
    std::string FObjClass;
    std::string FObjDoc;
    bool FAutoSize = false;
};

}  // namespace lanx
