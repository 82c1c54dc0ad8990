-- Demo warehouse: modules, functions, parameters, users and rights. The
-- schema has already put in the statuses, functions, parameters and standard
-- profiles a new site starts with: the demo's values replace the defaults.
-- Passwords go through tbDemoSenha: the loader stores them scrambled.
INSERT INTO tbModulo (cdModulo, nmModulo, Versao) VALUES
    (1, 'Retaguarda', '1.0.0.0'),
    (2, 'Portal', '1.0.0.0'),
    (3, 'Coletor', '1.0.0.1')
    ON CONFLICT (cdModulo) DO UPDATE SET nmModulo = excluded.nmModulo, Versao = excluded.Versao;

INSERT INTO tbFuncao (cdFuncao, nmFuncao, Historico) VALUES
    (4, 'Entrada - Conferência', 1),
    (6, 'Entrada - Lotes do Produto', 0),
    (7, 'Entrada - Segregado', 0),
    (9, 'Produto - Cadastro', 1),
    (13, 'Produto - Lotes', 1),
    (14, 'Produto - EANs', 1),
    (15, 'Entrada - Inserir Produto', 0),
    (17, 'Entrada - Devolução', 0),
    (20, 'Entrada - Exibir Divergência', 0),
    (25, 'Caixa de Separação - Cadastro', 1),
    (26, 'Caixa de Separação - Retorno', 1),
    (31, 'Saída - Registrar Volume em Expedição', 1),
    (35, 'Carga - Conferência', 1),
    (36, 'Carga - Carregamento', 1),
    (39, 'Saída - Separação Caixa Fechada', 1),
    (40, 'Saída - Reiniciar Conferência de Outro Usuário', 0),
    (41, 'Saída - Conferir Volume já Conferido', 0),
    (43, 'Saída - Finalizar Conferência com Falta', 0),
    (51, 'Entrada - Alterar Tipo', 0),
    (53, 'Carga - Cancelar Conferência', 0),
    (65, 'Movimentação de Estoque', 1),
    (67, 'Inventário - Contagem', 1),
    (76, 'Reposição em Picking', 1),
    (79, 'Separação - Corte de Quantidade', 0),
    (80, 'Equipamento Transitável - Cadastro', 1),
    (82, 'Separação Consolidada', 1),
    (85, 'Entrada - Autorizar Produto SNGPC', 0)
    ON CONFLICT (cdFuncao) DO NOTHING;

INSERT INTO tbParametro (cdParametro, nmParametro, vlParametro) VALUES
    (1, 'separacaocoletor', '1'),
    (2, 'Ativar Conferência Automática', '0'),
    (3, 'ReposicaoColetor', '2'),
    (4, 'expPermitirDigitacaoColetor', '1'),
    (5, 'endMascaraPicking', 'L.00.00.00;0;_'),
    (6, 'endMascaraPallet', '00.00.00.00;0;_'),
    (7, 'Forçar Beepagem de Produto Individual', '0'),
    (8, 'Liberar Corte na Separação', '0'),
    (9, 'SKU mínimo para Beep Individual', '0'),
    (10, 'saiIndicadorSeparacaoMeta', '120'),
    (11, 'saiIndicadorSeparacaoAceitavel', '90'),
    (12, 'SNGPC_Confronta_Quantidade_Lote_Venda', '1'),
    (13, 'entPermitirAlterarTipo', '1'),
    (14, 'EntForcarRegChegadaCarga', '0'),
    (15, 'saiEficienciaMinima', '85'),
    (16, 'saiBuscarAreaEspera', '1'),
    (17, 'ArmazenagemVisualizarEstoque', '1'),
    (18, 'entIndicadoresEficienciaMeta', '100'),
    (19, 'entIndicadoresEficienciaAceitavel', '80'),
    (20, 'saiIndicadoresProdutividadeMeta', '150'),
    (21, 'saiIndicadoresProdutividadeAceitavel', '100'),
    (22, 'saiDesconsiderarReposicao', '0'),
    (23, 'saiExibirDadosCliente', '1'),
    (24, 'saiTipoSeparacao', '1'),
    (25, 'IndSepUnErro', '0'),
    (26, 'IndSepUnHora', '0')
    ON CONFLICT (nmParametro) DO UPDATE SET vlParametro = excluded.vlParametro;

INSERT INTO tbUsuarioStatus (cdUsuarioStatus, nmUsuarioStatus) VALUES
    (1, 'Ativo'),
    (2, 'Inativo')
    ON CONFLICT (cdUsuarioStatus) DO NOTHING;

INSERT INTO tbUsuarioPerfil (cdPerfil, nmPerfil) VALUES
    (1, 'Operador'),
    (2, 'Supervisor'),
    (3, 'Administrador'),
    (4, 'Retaguarda')
    ON CONFLICT (cdPerfil) DO NOTHING;

INSERT INTO tbUsuario (cdUsuario, nmUsuario, Senha, cdPerfil, cdUsuarioStatus) VALUES
    (1, 'Operador Demo', '', 1, 1),
    (2, 'Supervisor Demo', '', 2, 1),
    (3, 'Administrador Demo', '', 3, 1),
    (4, 'Operador Inativo', '', 1, 2),
    (5, 'Analista Retaguarda', '', 4, 1),
    (6, 'Operador Novo', '', 1, 1),
    (7, 'Conferente Avulso', '', 4, 1);

CREATE TABLE tbDemoSenha (
    cdUsuario INTEGER NOT NULL PRIMARY KEY,
    Senha VARCHAR(255) NOT NULL
);

INSERT INTO tbDemoSenha (cdUsuario, Senha) VALUES
    (1, '1234'),
    (2, '4321'),
    (3, 'admin'),
    (4, '1111'),
    (5, '5555'),
    (6, '123'),
    (7, '7777');

-- The collector module: through the profile for operators, supervisors and
-- administrators; personally for the one back-office user who also confers.
INSERT INTO tbUsuarioPerfilModulo (cdPerfil, cdModulo) VALUES
    (1, 3), (2, 3), (3, 1), (3, 2), (3, 3), (4, 1)
    ON CONFLICT DO NOTHING;
INSERT INTO tbUsuarioModulo (cdUsuario, cdModulo) VALUES
    (7, 3);

-- Operators: the task screens.
INSERT INTO tbUsuarioPerfilFuncao (cdPerfil, cdFuncao)
    SELECT 1, cdFuncao FROM tbFuncao WHERE cdFuncao IN (4, 9, 13, 14, 25, 26, 31, 35, 36, 39, 65, 67, 76, 80, 82)
    ON CONFLICT DO NOTHING;
-- Supervisors and administrators: everything, the sensitive operations too.
INSERT INTO tbUsuarioPerfilFuncao (cdPerfil, cdFuncao)
    SELECT 2, cdFuncao FROM tbFuncao WHERE true
    ON CONFLICT DO NOTHING;
INSERT INTO tbUsuarioPerfilFuncao (cdPerfil, cdFuncao)
    SELECT 3, cdFuncao FROM tbFuncao WHERE true
    ON CONFLICT DO NOTHING;
-- Back office: no collector module, but may authorise a cut.
INSERT INTO tbUsuarioPerfilFuncao (cdPerfil, cdFuncao) VALUES
    (4, 79);
-- Personal grants: the avulso checker confers loads only (also granted by
-- nothing else), the new operator gets a duplicate of a profile grant.
INSERT INTO tbUsuarioFuncao (cdUsuario, cdFuncao) VALUES
    (7, 35),
    (6, 14);
