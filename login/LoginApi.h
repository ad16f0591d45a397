#pragma once

#include "api/BaseApi.h"
#include "engine/core/ComponentRegistry.h"

namespace Login {

// A layout may bind Login() to a control that goes home without any request.
class LoginApi : public BaseApi {
  public:
    void Login();
    static void Fields(engine::FieldList<LoginApi>& fields);
};

}  // namespace Login
