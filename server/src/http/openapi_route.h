#pragma once

namespace kelvory::server {

class Router;

// GET /api/openapi.json: the OpenAPI 3 description of every route, built into the program; without
// a token.
void addOpenApiRoute(Router &router);

} // namespace kelvory::server
